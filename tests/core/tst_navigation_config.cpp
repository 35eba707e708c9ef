/*
 * Checks the bottom navigation of the three roles: which tabs each one has, in what order, and
 * with which key, icons, label and page. Small helpers turn a role into its tab list or its full
 * configuration, so one table can cover all roles. Expected labels are written in English or read
 * from the catalogue, which makes the shared locale a state the tests depend on: it is set to
 * English at the start, and the tests that switch it set it back as their last step. The remaining
 * tests cover the icon table, the generic factory and the lookup of a tab's position.
 */
#include "core/navigation/unified_navigation_config.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QLabel>
#include <QtTest>

#include <memory>
#include <optional>

using namespace porlu::core;
using porlu::l10n::AppLocalizations;
using porlu::l10n::LocalizationsScope;
using TabList = QList<UnifiedTabType>;

// Both forms are column types in the tables below: the tab itself through its lists, and the
// optional one for a request that may name no tab.
Q_DECLARE_METATYPE(UnifiedTabType)
Q_DECLARE_METATYPE(std::optional<UnifiedTabType>)

namespace {

// Stands for the choice of factory function in the tables. The names differ from those of the
// configuration: buyer goes with the user functions and rider with the delivery ones.
enum class Role {
    buyer,
    seller,
    rider
};

// The rider case leaves the switch and is served by the last return, so each path returns a value.
// The builder is taken by value and moved on, as only one of the calls uses it.
UnifiedNavigationConfig::Config configFor(Role role, int initialIndex, UnifiedNavigationConfig::PageBuilder builder)
{
    switch (role) {
    case Role::buyer: return UnifiedNavigationConfig::createUserNavigation(initialIndex, std::move(builder));
    case Role::seller: return UnifiedNavigationConfig::createSellerNavigation(initialIndex, std::move(builder));
    case Role::rider: break;
    }
    return UnifiedNavigationConfig::createDeliveryNavigation(initialIndex, std::move(builder));
}

// Must map the roles the same way as configFor(), since tests compare the results of the two.
TabList tabsFor(Role role)
{
    switch (role) {
    case Role::buyer: return UnifiedNavigationConfig::userTabs();
    case Role::seller: return UnifiedNavigationConfig::sellerTabs();
    case Role::rider: break;
    }
    return UnifiedNavigationConfig::deliveryTabs();
}

// Tab lists compared as member names (QtTest would otherwise pick up the enumeration's toString).
QStringList names(const TabList &tabs)
{
    // Order and repeats are kept, so comparing two results also checks the position of each tab,
    // and a failure shows readable names.
    QStringList result;
    for (UnifiedTabType tab : tabs)
        result.append(unifiedTabTypeName(tab));
    return result;
}

// The text of the label is the tab's name, so a finished page can be traced back to the tab it was
// built for. The label has no parent; whoever asks for the pages must delete them.
QWidget *labelPage(UnifiedTabType tab)
{
    return new QLabel(unifiedTabTypeName(tab));
}

} // namespace

// Stands outside the unnamed namespace because the macro specializes a Qt template and has to be
// used at global scope.
Q_DECLARE_METATYPE(Role)

class TestNavigationConfig : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void roleTabs_data();
    void roleTabs();
    void destinations_data();
    void destinations();
    void sellerDestinationKeysInOrder();
    void pagesFollowTabOrder();
    void labelsFromTheCatalogue_data();
    void labelsFromTheCatalogue();
    void productTabsShareOneLabel_data();
    void productTabsShareOneLabel();
    void outlinedIcon_data();
    void outlinedIcon();
    void everyTabIconHasADistinctOutlinedForm();
    void simpleNavigationHoldsWhatItWasGiven();
    void indexOfTab_data();
    void indexOfTab();
};

void TestNavigationConfig::initTestCase()
{
    // The destination table spells out English labels, so the locale must be fixed before any test
    // runs and not be left to the system's language.
    LocalizationsScope::instance().setLocale(u"en");
}

void TestNavigationConfig::roleTabs_data()
{
    QTest::addColumn<Role>("role");
    QTest::addColumn<TabList>("tabs");
    QTest::newRow("buyer") << Role::buyer
                           << TabList{UnifiedTabType::product, UnifiedTabType::orders, UnifiedTabType::wallet,
                                      UnifiedTabType::profile};
    QTest::newRow("seller") << Role::seller
                            << TabList{UnifiedTabType::sellerHome, UnifiedTabType::products,
                                       UnifiedTabType::sellerOrders, UnifiedTabType::wallet, UnifiedTabType::profile};
    QTest::newRow("rider") << Role::rider
                           << TabList{UnifiedTabType::deliveryHome, UnifiedTabType::deliveryOrders,
                                      UnifiedTabType::earnings, UnifiedTabType::profile};
}

void TestNavigationConfig::roleTabs()
{
    QFETCH(Role, role);
    QFETCH(TabList, tabs);
    QCOMPARE(names(tabsFor(role)), names(tabs));
    // The tab list and the configuration built from it are separate calls. Both are held to the
    // same expected order, so neither can drift from the other.
    QCOMPARE(names(configFor(role, 0, &labelPage).tabs()), names(tabs));
}

void TestNavigationConfig::destinations_data()
{
    // The position is the index within the role's own tabs: wallet is 2 for the buyer, while 2 is
    // the orders tab for the seller. The key is navDestination_ followed by the tab's name.
    QTest::addColumn<Role>("role");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("selectedIcon");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("label");

    QTest::newRow("buyer product") << Role::buyer << 0 << u"navDestination_product"_qs << u"storefront_rounded"_qs
                                   << u"storefront_outlined"_qs << u"Products"_qs;
    QTest::newRow("buyer orders") << Role::buyer << 1 << u"navDestination_orders"_qs << u"receipt_long_rounded"_qs
                                  << u"receipt_long_outlined"_qs << u"Orders"_qs;
    QTest::newRow("buyer wallet") << Role::buyer << 2 << u"navDestination_wallet"_qs
                                  << u"account_balance_wallet_rounded"_qs << u"account_balance_wallet_outlined"_qs
                                  << u"Wallet"_qs;
    // The person icon breaks the pattern of the other rows: its unselected form ends in
    // _outline_rounded, where the others swap _rounded for _outlined.
    QTest::newRow("buyer profile") << Role::buyer << 3 << u"navDestination_profile"_qs << u"person_rounded"_qs
                                   << u"person_outline_rounded"_qs << u"Profile"_qs;
    QTest::newRow("seller home") << Role::seller << 0 << u"navDestination_sellerHome"_qs << u"home_rounded"_qs
                                 << u"home_outlined"_qs << u"Home"_qs;
    QTest::newRow("seller products") << Role::seller << 1 << u"navDestination_products"_qs << u"inventory_2_rounded"_qs
                                     << u"inventory_2_outlined"_qs << u"Products"_qs;
    QTest::newRow("seller orders") << Role::seller << 2 << u"navDestination_sellerOrders"_qs
                                   << u"shopping_bag_rounded"_qs << u"shopping_bag_outlined"_qs << u"Orders"_qs;
    QTest::newRow("rider home") << Role::rider << 0 << u"navDestination_deliveryHome"_qs << u"home_rounded"_qs
                                << u"home_outlined"_qs << u"Home"_qs;
    QTest::newRow("rider orders") << Role::rider << 1 << u"navDestination_deliveryOrders"_qs
                                  << u"local_shipping_rounded"_qs << u"local_shipping_outlined"_qs << u"Orders"_qs;
    QTest::newRow("rider earnings") << Role::rider << 2 << u"navDestination_earnings"_qs << u"payments_rounded"_qs
                                    << u"payments_outlined"_qs << u"Earnings"_qs;
    QTest::newRow("rider profile") << Role::rider << 3 << u"navDestination_profile"_qs << u"person_rounded"_qs
                                   << u"person_outline_rounded"_qs << u"Profile"_qs;
}

void TestNavigationConfig::destinations()
{
    QFETCH(Role, role);
    QFETCH(int, position);
    QFETCH(QString, key);
    QFETCH(QString, selectedIcon);
    QFETCH(QString, icon);
    QFETCH(QString, label);

    // Kept in a local variable because d below refers to an element inside it.
    const auto destinations = configFor(role, 0, &labelPage).destinations();
    // Comes before at(): a wrong size ends the test here, before an index from the table could run
    // past the end.
    QCOMPARE(destinations.size(), tabsFor(role).size());
    const NavigationDestination &d = destinations.at(position);
    QCOMPARE(d.key, key);
    QCOMPARE(d.selectedIcon, selectedIcon);
    QCOMPARE(d.icon, icon);
    QCOMPARE(d.label, label);
    // The size is the same for all tabs, so it is checked here and has no column.
    QCOMPARE(d.iconSize, 22);
}

void TestNavigationConfig::sellerDestinationKeysInOrder()
{
    QStringList keys;
    for (const NavigationDestination &d : UnifiedNavigationConfig::createSellerNavigation(0, &labelPage).destinations())
        keys.append(d.key);
    // Covers the whole row in order, including wallet and profile at 3 and 4, which the table
    // above leaves out for the seller.
    QCOMPARE(keys, (QStringList{u"navDestination_sellerHome"_qs, u"navDestination_products"_qs,
                                u"navDestination_sellerOrders"_qs, u"navDestination_wallet"_qs,
                                u"navDestination_profile"_qs}));
}

void TestNavigationConfig::pagesFollowTabOrder()
{
    // Records each call of the builder. The lambda holds it by reference, so it has to be declared
    // before the configuration and outlive it.
    QList<UnifiedTabType> built;
    const auto config = UnifiedNavigationConfig::createDeliveryNavigation(2, [&built](UnifiedTabType tab) {
        built.append(tab);
        return labelPage(tab);
    });
    QCOMPARE(config.initialIndex(), 2);
    QVERIFY(built.isEmpty()); // pages are built only when asked for

    const QList<QWidget *> pages = config.pages();
    // Takes ownership at once: a failing QCOMPARE returns from the function, and the widgets are
    // still deleted then. The plain list stays usable for reading.
    std::vector<std::unique_ptr<QWidget>> owned(pages.begin(), pages.end());
    QCOMPARE(names(built), names(UnifiedNavigationConfig::deliveryTabs()));
    QStringList texts;
    // The recorded calls show the order of building, the texts show the order of the returned
    // list; both must match the tabs. The cast can't give null, as the builder makes only labels.
    for (QWidget *page : pages)
        texts.append(qobject_cast<QLabel *>(page)->text());
    QCOMPARE(texts, (QStringList{u"deliveryHome"_qs, u"deliveryOrders"_qs, u"earnings"_qs, u"profile"_qs}));
}

void TestNavigationConfig::labelsFromTheCatalogue_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("en") << u"en"_qs;
    QTest::newRow("zh_TW") << u"zh_TW"_qs;
    QTest::newRow("th") << u"th"_qs;
}

void TestNavigationConfig::labelsFromTheCatalogue()
{
    QFETCH(QString, locale);
    LocalizationsScope::instance().setLocale(locale);
    // Fetched after the locale is set, so the expected words belong to the language of this row.
    const AppLocalizations *l = &porlu::l10n::catalogue();
    QCOMPARE(getLabel(UnifiedTabType::product), l->products());
    // The three order tabs are separate values but share one word, and so do the two home tabs
    // further down.
    QCOMPARE(getLabel(UnifiedTabType::orders), l->orders());
    QCOMPARE(getLabel(UnifiedTabType::sellerOrders), l->orders());
    QCOMPARE(getLabel(UnifiedTabType::deliveryOrders), l->orders());
    QCOMPARE(getLabel(UnifiedTabType::wallet), l->wallet());
    QCOMPARE(getLabel(UnifiedTabType::profile), l->profile());
    QCOMPARE(getLabel(UnifiedTabType::sellerHome), l->home());
    QCOMPARE(getLabel(UnifiedTabType::deliveryHome), l->home());
    QCOMPARE(getLabel(UnifiedTabType::earnings), l->earnings());
    // A fixed word shows that the language really changed. Compared with the catalogue alone, the
    // labels would also match if both had stayed in English.
    if (locale == u"zh_TW")
        QCOMPARE(getLabel(UnifiedTabType::product), u"商品"_qs);
    if (locale == u"th")
        QCOMPARE(getLabel(UnifiedTabType::products), u"สินค้า"_qs);
    // Puts back the English that initTestCase() chose, which the tests with English labels count
    // on.
    LocalizationsScope::instance().setLocale(u"en");
}

void TestNavigationConfig::productTabsShareOneLabel_data()
{
    // Qt Test looks for a table under the test's own name, so this function is needed even though
    // it only reuses the three locales.
    labelsFromTheCatalogue_data();
}

void TestNavigationConfig::productTabsShareOneLabel()
{
    QFETCH(QString, locale);
    LocalizationsScope::instance().setLocale(locale);
    // The buyer's product tab comes first, while the seller's products tab comes second after
    // home, hence 0 here and 1 below.
    const QString buyer = UnifiedNavigationConfig::createUserNavigation(0, &labelPage).destinations().at(0).label;
    const QString seller = UnifiedNavigationConfig::createSellerNavigation(0, &labelPage).destinations().at(1).label;
    // Two empty labels would be equal as well, so the comparison means something only after this
    // check.
    QVERIFY(!buyer.isEmpty());
    QCOMPARE(buyer, seller);
    LocalizationsScope::instance().setLocale(u"en");
}

void TestNavigationConfig::outlinedIcon_data()
{
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("outlined");

    QTest::newRow("home") << u"home"_qs << u"home_outlined"_qs;
    QTest::newRow("home rounded") << u"home_rounded"_qs << u"home_outlined"_qs;
    QTest::newRow("store") << u"store"_qs << u"store_outlined"_qs;
    QTest::newRow("storefront rounded") << u"storefront_rounded"_qs << u"storefront_outlined"_qs;
    QTest::newRow("list") << u"list"_qs << u"list_outlined"_qs;
    QTest::newRow("shopping bag") << u"shopping_bag"_qs << u"shopping_bag_outlined"_qs;
    QTest::newRow("shopping bag rounded") << u"shopping_bag_rounded"_qs << u"shopping_bag_outlined"_qs;
    QTest::newRow("shopping cart") << u"shopping_cart"_qs << u"shopping_cart_outlined"_qs;
    // The plain inventory icon moves to the inventory_2 family, the same result as for
    // inventory_2_rounded in the next row. Adding a suffix would not give this name.
    QTest::newRow("inventory") << u"inventory"_qs << u"inventory_2_outlined"_qs;
    QTest::newRow("inventory box rounded") << u"inventory_2_rounded"_qs << u"inventory_2_outlined"_qs;
    QTest::newRow("wallet") << u"account_balance_wallet"_qs << u"account_balance_wallet_outlined"_qs;
    QTest::newRow("wallet rounded") << u"account_balance_wallet_rounded"_qs << u"account_balance_wallet_outlined"_qs;
    // The plain and the rounded person keep separate outlines, unlike home, where both names lead
    // to home_outlined.
    QTest::newRow("person") << u"person"_qs << u"person_outline"_qs;
    QTest::newRow("person rounded") << u"person_rounded"_qs << u"person_outline_rounded"_qs;
    QTest::newRow("long receipt") << u"receipt_long"_qs << u"receipt_long_outlined"_qs;
    QTest::newRow("long receipt rounded") << u"receipt_long_rounded"_qs << u"receipt_long_outlined"_qs;
    QTest::newRow("delivery truck rounded") << u"local_shipping_rounded"_qs << u"local_shipping_outlined"_qs;
    QTest::newRow("payments rounded") << u"payments_rounded"_qs << u"payments_outlined"_qs;
    // Outside the table: returned unchanged.
    QTest::newRow("unknown") << u"favorite_rounded"_qs << u"favorite_rounded"_qs;
    // Only the rounded storefront is in the table, so the bare name comes back as it is, although
    // the similar store does have an outline.
    QTest::newRow("filled storefront") << u"storefront"_qs << u"storefront"_qs;
    // A name that is already outlined is left alone, so a second pass over it changes nothing.
    QTest::newRow("already outlined") << u"home_outlined"_qs << u"home_outlined"_qs;
    QTest::newRow("empty") << QString() << QString();
}

void TestNavigationConfig::outlinedIcon()
{
    QFETCH(QString, icon);
    QFETCH(QString, outlined);
    QCOMPARE(NavigationConfigBase::getOutlinedIcon(icon), outlined);
}

void TestNavigationConfig::everyTabIconHasADistinctOutlinedForm()
{
    // Walks the enum by value from 0 up to earnings. A tab declared after earnings is visited only
    // once this bound is moved.
    for (int i = 0; i <= static_cast<int>(UnifiedTabType::earnings); ++i) {
        const auto tab = static_cast<UnifiedTabType>(i);
        const QString icon = getIcon(tab);
        // The loop has no row names, so the icon is printed to tell which tab failed.
        QVERIFY2(icon.endsWith(u"_rounded"), qPrintable(icon));
        // Names outside the table come back unchanged, so a different result proves that the icon
        // has an entry. Without one, the tab would look the same selected and unselected.
        QVERIFY2(NavigationConfigBase::getOutlinedIcon(icon) != icon, qPrintable(icon));
    }
}

void TestNavigationConfig::simpleNavigationHoldsWhatItWasGiven()
{
    // An icon outside the outlined table shows the same icon in both states.
    const TabList tabs{UnifiedTabType::earnings, UnifiedTabType::wallet};
    // The label and icon come from the functions passed in, not from the catalogue or the tab's
    // usual icon, so the result can be told apart from that of the role configurations.
    const auto config = NavigationFactory::createSimpleNavigation<UnifiedTabType>(
        tabs, &labelPage, [](UnifiedTabType tab) { return u"L:"_qs + unifiedTabTypeName(tab); },
        [](UnifiedTabType) { return u"star"_qs; }, 1);

    QCOMPARE(names(config.tabs()), names(tabs));
    QCOMPARE(config.initialIndex(), 1);
    const auto destinations = config.destinations();
    QCOMPARE(destinations.size(), 2);
    // Compares the whole destination: the key and the label both come from the name earnings, and
    // star fills both icon fields because it has no outlined form.
    QCOMPARE(destinations[0],
             (NavigationDestination{u"navDestination_earnings"_qs, u"star"_qs, u"star"_qs, u"L:earnings"_qs, 22}));
    QCOMPARE(destinations[1].key, u"navDestination_wallet"_qs);
    QCOMPARE(destinations[1].label, u"L:wallet"_qs);

    // The destinations must also be reachable through the base, where the type of the tabs is no
    // longer visible.
    const NavigationConfigBase &base = config;
    QCOMPARE(base.destinations().size(), 2);
}

void TestNavigationConfig::indexOfTab_data()
{
    QTest::addColumn<Role>("role");
    QTest::addColumn<std::optional<UnifiedTabType>>("tab");
    QTest::addColumn<int>("index");

    // With no tab requested the answer is 0, the first tab.
    QTest::newRow("buyer, nothing requested") << Role::buyer << std::optional<UnifiedTabType>() << 0;
    QTest::newRow("buyer wallet") << Role::buyer << std::optional(UnifiedTabType::wallet) << 2;
    QTest::newRow("buyer profile") << Role::buyer << std::optional(UnifiedTabType::profile) << 3;
    // A tab the role doesn't have also gives 0, not -1, so the result can be used as a start
    // index. A 0 therefore doesn't tell whether the tab was found.
    QTest::newRow("earnings in buyer shell") << Role::buyer << std::optional(UnifiedTabType::earnings) << 0;
    QTest::newRow("seller products") << Role::seller << std::optional(UnifiedTabType::products) << 1;
    // The buyer's product and the seller's products are different values despite their common
    // label. The seller has no product tab, so this gives 0, not 1.
    QTest::newRow("buyer product in seller shell") << Role::seller << std::optional(UnifiedTabType::product) << 0;
    QTest::newRow("seller wallet") << Role::seller << std::optional(UnifiedTabType::wallet) << 3;
    QTest::newRow("rider earnings") << Role::rider << std::optional(UnifiedTabType::earnings) << 2;
    QTest::newRow("wallet in rider shell") << Role::rider << std::optional(UnifiedTabType::wallet) << 0;
}

void TestNavigationConfig::indexOfTab()
{
    QFETCH(Role, role);
    QFETCH(std::optional<UnifiedTabType>, tab);
    QFETCH(int, index);
    QCOMPARE(UnifiedNavigationConfig::indexOfTab(tabsFor(role), tab), index);
}

// The label pages are widgets, so the test needs the application object that this main creates.
QTEST_MAIN(TestNavigationConfig)
#include "tst_navigation_config.moc"
