// The admin console rendered into PNG files (renders/ in the build tree): 1280 and 800 wide, in the light and
// the dark theme, with the sidebar collapsed and expanded on the wide window and the drawer open on the narrow
// one.
#include "admin_test_support.h"

#include "features/admin/shell/admin_shell_frames.h"

#include "core/ui_kit/kit_theme.h"

#include <QAbstractButton>

using namespace porlu::features::admin;
using porlu::test::AdminHarness;

// Opens the admin shell against a test harness and saves pictures of it, after checking that the
// icons the navigation names can be found by the kit. The harness in m_h is set up once for the
// whole run; each data row then picks a theme, starts a session as ADMIN at its width and opens
// the shell. One picture is taken as the shell opens, and a second with the sidebar expanded or
// the drawer open, whichever the width gives. Cleanup ends the session after each test.
class AdminShellRendersTest : public QObject
{
    Q_OBJECT

    AdminHarness m_h;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_h.initialise()); }
    void cleanup()
    {
        // The theme is switched by a static call, apart from the session in m_h, so it is put back
        // here; cleanup runs even when a row fails half-way.
        AdminHarness::useTheme(false);
        m_h.stop();
    }

    void everyIconShownIsInTheProgram()
    {
        for (AdminNavType tab : allAdminTabs())
            QVERIFY2(porlu::core::kitIconExists(adminTabIcon(tab)), qPrintable(adminTabIcon(tab)));
        for (const NavGroup &group : AdminNavigationConfig::groupedItems())
            QVERIFY2(porlu::core::kitIconExists(group.icon), qPrintable(group.icon));
        for (const char *icon : {"chevron_right", "chevron_left", "expand_more", "navigate_next", "account_circle",
                                 "logout", "menu", "more_horiz", "admin_panel_settings"})
            QVERIFY2(porlu::core::kitIconExists(QString::fromLatin1(icon)), icon);
    }

    void renders_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dark");
        QTest::newRow("1280 light") << 1280 << false;
        QTest::newRow("1280 dark") << 1280 << true;
        QTest::newRow("800 light") << 800 << false;
        QTest::newRow("800 dark") << 800 << true;
    }
    void renders()
    {
        QFETCH(int, width);
        QFETCH(bool, dark);
        AdminHarness::useTheme(dark);
        QVERIFY(m_h.start(u"ADMIN"_qs, width, 800));
        AdminShellPage *shell = m_h.openShell();
        QVERIFY(shell);
        // Without this check a light picture could be saved under a dark name.
        QCOMPARE(porlu::core::kitIsDark(shell), dark);
        // The account name may arrive after the shell has opened, so it is waited for; a picture
        // taken sooner could lack it.
        QTRY_COMPARE(shell->accountName(), u"admin"_qs);
        // Width 800 in the dark gives admin_shell_800_dark; the second picture adds _drawer to
        // that.
        const QString name = u"admin_shell_%1_%2"_qs.arg(width).arg(dark ? u"dark"_qs : u"light"_qs);
        QVERIFY(AdminHarness::render(m_h.view.get(), name));
        if (shell->isWide()) {
            shell->switchToTab(AdminNavType::orders);
            shell->toggleSidebar();
            auto *sidebar = shell->findChild<AdminSidebar *>(u"adminSidebar"_qs);
            // Polled, since the sidebar may still be growing when toggleSidebar() returns and the
            // picture must show its full width.
            QTRY_COMPARE(sidebar->width(), AdminShellPage::kExpandedSidebarWidth);
            QVERIFY(AdminHarness::render(m_h.view.get(), name + u"_expanded"_qs));
        } else {
            shell->switchToTab(AdminNavType::withdraws);
            shell->openDrawer();
            QVERIFY(shell->isDrawerOpen());
            QVERIFY(AdminHarness::render(m_h.view.get(), name + u"_drawer"_qs));
        }
    }
};

QTEST_MAIN(AdminShellRendersTest)
#include "tst_admin_shell_renders.moc"
