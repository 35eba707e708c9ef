// The console's navigation model as data: every tab's index, text form, label, group, breadcrumb and place in
// the bottom bar; the lists given afresh on each call; and the tab request channel.
#include "features/admin/shell/admin_navigation_config.h"
#include "features/admin/shell/admin_tab_navigation.h"

#include "app_localizations.h"
#include "localizations_scope.h"

#include <QSignalSpy>
#include <QTest>

using namespace porlu::features::admin;

namespace {

// Looks the tab's group key up in the bar's own key list, so the position follows the order of
// bottomBarGroupKeys(). It gives -1 in two cases: the tab has no group (demandPool), or its
// group's key is not in the bar, where indexOf() itself returns -1 (systemConfig, whose group is
// "system").
int bottomPositionOf(AdminNavType tab)
{
    const QStringList keys = AdminNavigationConfig::bottomBarGroupKeys();
    const std::optional<NavGroup> group = AdminNavigationConfig::groupOf(tab);
    return group ? int(keys.indexOf(group->key)) : -1;
}

} // namespace

class AdminNavigationTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The table below expects English labels, and the catalogue follows the current locale, so the
    // locale is fixed before the first row runs.
    void initTestCase() { porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs); }

    // A selection of tabs, which is why the indexes have gaps; everyTabIsListedOnce() covers the
    // full set. The values streamed into a row must keep the order and types of these columns,
    // since QFETCH reads them back by name and exact type.
    void tabs_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("breadcrumb");
        QTest::addColumn<int>("bottom");
        // The short name serves twice: as the row's tag and, behind the prefix, as the expected
        // text form, so "users" expects "AdminNavType.users".
        const auto row = [](int index, const char *name, const QString &label, const QString &group,
                            const QString &crumb, int bottom) {
            QTest::newRow(name) << index << u"AdminNavType."_qs + QString::fromLatin1(name) << label << group << crumb
                                << bottom;
        };
        // A grouped tab's breadcrumb is its group's title, " / " and its own label. These prefixes
        // hold the first two parts, so each row adds just the label.
        const QString users = u"Users & Engagement / "_qs;
        const QString commerce = u"Products & Commerce / "_qs;
        const QString finance = u"Finance & Funds / "_qs;
        const QString games = u"Game Management / "_qs;
        const QString tg = u"TG Management / "_qs;
        const QString system = u"System Management / "_qs;
        row(0, "users", u"User Management"_qs, u"usersEngagement"_qs, users + u"User Management"_qs, 0);
        row(1, "messages", u"Message Center"_qs, u"usersEngagement"_qs, users + u"Message Center"_qs, 0);
        row(2, "products", u"Product Management"_qs, u"commerce"_qs, commerce + u"Product Management"_qs, 1);
        row(3, "activityBanners", u"活動橫幅管理"_qs, u"commerce"_qs, commerce + u"活動橫幅管理"_qs, 1);
        row(4, "communityPartners", u"社群合作方"_qs, u"commerce"_qs, commerce + u"社群合作方"_qs, 1);
        // A tab outside the groups: no group key, a breadcrumb that is the bare label, and no
        // place in the bar.
        row(5, "demandPool", u"Demand Pool Review"_qs, QString(), u"Demand Pool Review"_qs, -1);
        row(9, "stores", u"Store Management"_qs, u"commerce"_qs, commerce + u"Store Management"_qs, 1);
        row(12, "disputes", u"Dispute Arbitration"_qs, u"usersEngagement"_qs, users + u"Dispute Arbitration"_qs, 0);
        // Grouped, with the group's title in its breadcrumb, yet -1 for the bar: having a group
        // does not by itself give a tab a place there.
        row(14, "systemConfig", u"System Settings"_qs, u"system"_qs, system + u"System Settings"_qs, -1);
        row(15, "statistics", u"Statistics Overview"_qs, QString(), u"Statistics Overview"_qs, -1);
        row(17, "delivery", u"Delivery Dispatch"_qs, u"commerce"_qs, commerce + u"Delivery Dispatch"_qs, 1);
        row(20, "orders", u"Order management"_qs, u"commerce"_qs, commerce + u"Order management"_qs, 1);
        row(21, "transactions", u"Payment Transactions"_qs, u"finance"_qs, finance + u"Payment Transactions"_qs, 2);
        row(28, "coldWallet", u"Cold Wallet Management"_qs, u"finance"_qs, finance + u"Cold Wallet Management"_qs, 2);
        row(30, "knowledgeManagement", u"Knowledge Base Management"_qs, u"usersEngagement"_qs,
            users + u"Knowledge Base Management"_qs, 0);
        row(35, "tgGroupMonitor", u"TG Group Monitor"_qs, u"telegram"_qs, tg + u"TG Group Monitor"_qs, -1);
        row(41, "slotPaytableConfig", u"Slot Paytable Settings"_qs, u"games"_qs, games + u"Slot Paytable Settings"_qs,
            3);
        row(43, "slotBetRecords", u"Slot Bet Records"_qs, u"games"_qs, games + u"Slot Bet Records"_qs, 3);
    }
    void tabs()
    {
        QFETCH(int, index);
        QFETCH(QString, text);
        QFETCH(QString, label);
        QFETCH(QString, group);
        QFETCH(QString, breadcrumb);
        QFETCH(int, bottom);
        // QVERIFY leaves the function when it fails, so the dereferences below run only with a
        // value. Taking the index back from the tab then checks both directions of the mapping,
        // for instance 9 to stores and back to 9.
        const std::optional<AdminNavType> tab = adminTabAt(index);
        QVERIFY(tab);
        QCOMPARE(adminTabIndex(*tab), index);
        QCOMPARE(adminNavTypeText(*tab), text);
        QCOMPARE(localizedLabel(*tab, porlu::l10n::catalogue()), label);
        const std::optional<NavGroup> found = AdminNavigationConfig::groupOf(*tab);
        // A tab without a group is turned into an empty key here, which is how the table writes
        // "no group".
        QCOMPARE(found ? found->key : QString(), group);
        QCOMPARE(adminBreadcrumb(*tab, porlu::l10n::catalogue()), breadcrumb);
        QCOMPARE(bottomPositionOf(*tab), bottom);
        QVERIFY(!adminTabIcon(*tab).isEmpty());
    }

    // Joins the ungrouped tabs with the items of each group and compares the result with the full
    // list of tabs. The equal size and the count of 1 for each tab work together: a tab left out,
    // listed twice or placed in two groups breaks one of them.
    void everyTabIsListedOnce()
    {
        QCOMPARE(int(allAdminTabs().size()), kAdminTabCount);
        // The two indexes just outside the valid range, 0 to kAdminTabCount - 1, must give no tab.
        QVERIFY(!adminTabAt(-1) && !adminTabAt(kAdminTabCount));
        QList<AdminNavType> listed = AdminNavigationConfig::topLevelItems();
        for (const NavGroup &group : AdminNavigationConfig::groupedItems())
            listed += group.items;
        QCOMPARE(listed.size(), kAdminTabCount);
        for (AdminNavType tab : allAdminTabs())
            QCOMPARE(listed.count(tab), 1);
        const QList<NavGroup> groups = AdminNavigationConfig::groupedItems();
        // The size is checked before groups[3] and groups[4] are read. The order matters too: the
        // games group stands at index 3 here, the same number its tabs have in the bottom bar.
        QCOMPARE(groups.size(), 6);
        QCOMPARE(groups.first().items.first(), AdminNavType::users);
        QCOMPARE(groups[3].items.first(), AdminNavType::slotPaytableConfig);
        QCOMPARE(adminNavGroupTypeText(groups[4].type), u"AdminNavGroupType.telegram"_qs);
    }

    void fixedLabelsReadTheSameInEveryLanguage_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("en") << u"en"_qs;
        QTest::newRow("th") << u"th"_qs;
        QTest::newRow("zh") << u"zh"_qs;
    }
    // Two labels are expected as the same literal text under each locale, while the users tab is
    // compared with whatever the current catalogue says, so a label wrongly fixed for all tabs
    // would show up in the th and zh rows.
    void fixedLabelsReadTheSameInEveryLanguage()
    {
        QFETCH(QString, locale);
        porlu::l10n::LocalizationsScope::instance().setLocale(locale);
        QCOMPARE(localizedLabel(AdminNavType::activityBanners, porlu::l10n::catalogue()), u"活動橫幅管理"_qs);
        QCOMPARE(localizedLabel(AdminNavType::communityPartners, porlu::l10n::catalogue()), u"社群合作方"_qs);
        QCOMPARE(localizedLabel(AdminNavType::users, porlu::l10n::catalogue()),
                 porlu::l10n::catalogue().adminNavUsers());
        // The locale belongs to one shared instance, so it is put back to the value initTestCase()
        // chose; otherwise it would carry over into the tests that follow.
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    }

    // Damages the returned lists at both levels, the items inside a group and the list of groups,
    // then asks again. The new answers must still hold 6 groups, 7 tabs in the first group and the
    // two ungrouped tabs, so a caller may change what it receives.
    void eachCallGivesListsOfItsOwn()
    {
        QList<NavGroup> first = AdminNavigationConfig::groupedItems();
        QList<AdminNavType> top = AdminNavigationConfig::topLevelItems();
        first.first().items.clear();
        first.removeLast();
        top.append(AdminNavType::users);
        QCOMPARE(AdminNavigationConfig::groupedItems().size(), 6);
        QCOMPARE(AdminNavigationConfig::groupedItems().first().items.size(), 7);
        // The parentheses keep the comma inside the braces from being read as a further argument
        // of the macro.
        QCOMPARE(AdminNavigationConfig::topLevelItems(),
                 (QList<AdminNavType>{AdminNavType::statistics, AdminNavType::demandPool}));
    }

    void theChannelTellsOnlyOfAChange()
    {
        // The channel is shared by the whole process. A request for slotRevenue left in it would
        // turn the first request below into no change and upset the counts.
        AdminTabNavigation::clear();
        QSignalSpy spy(&AdminTabNavigation::instance(), &AdminTabNavigation::requestedTabChanged);
        AdminTabNavigation::request(AdminNavType::slotRevenue);
        AdminTabNavigation::request(AdminNavType::slotRevenue);
        // The second request names the tab already requested, so it emits nothing.
        QCOMPARE(spy.count(), 1);
        QCOMPARE(AdminTabNavigation::instance().requestedTab(), std::optional(AdminNavType::slotRevenue));
        AdminTabNavigation::clear();
        AdminTabNavigation::clear();
        // The first clear() goes from slotRevenue to no tab and is the second change; the other
        // finds the channel empty and stays silent.
        QCOMPARE(spy.count(), 2);
        AdminTabNavigation::request(AdminNavType::slotRevenue);
        // After a clear, the same tab counts as a change again. A receiver that wants to hear a
        // repeated request therefore has to clear the channel once it has acted.
        QCOMPARE(spy.count(), 3);
        AdminTabNavigation::clear();
    }
};

// The test class with Q_OBJECT is declared in this .cpp, so its generated moc code has to be
// included at the end of the same file.
QTEST_MAIN(AdminNavigationTest)
#include "tst_admin_navigation.moc"
