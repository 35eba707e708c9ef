// The admin console through the router against the fake server: the first look, moving by sidebar, drawer and
// bottom bar, the page of each tab built on its visit and dropped when left, the tab request channel, the member
// hand-over to the transactions tab, the account's name and the sign-out.
#include "admin_test_support.h"

#include "features/admin/shell/admin_nav_items.h"
#include "features/admin/shell/admin_shell_frames.h"
#include "features/admin/shell/admin_tab_navigation.h"
#include "features/admin/shell/admin_tab_registry.h"

#include "core/auth/current_user_provider.h"
#include "core/services/secure_store.h"
#include "core/services/user_preferences.h"

#include <QAbstractButton>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

using namespace porlu::core;
using namespace porlu::features::admin;
using porlu::test::AdminHarness;
using porlu::test::child;

namespace {

// A tab's stand-in page: a text field to type into, named after its tab.
QWidget *standInPage(AdminNavType tab, QWidget *parent)
{
    // The object name carries the part of the text form after the dot: "AdminNavType.orders" gives
    // "standIn_orders". Text typed into the field later tells whether a page is the same object or
    // a newly built one.
    auto *page = new QWidget(parent);
    page->setObjectName(u"standIn_"_qs + adminNavTypeText(tab).section(u'.', 1));
    auto *layout = new QVBoxLayout(page);
    auto *field = new QLineEdit(page);
    field->setObjectName(u"standInField"_qs);
    layout->addWidget(field);
    return page;
}

// The users tab's stand-in: a button that asks for member 77's transactions.
QWidget *usersStandIn(const AdminTabContext &context, QWidget *parent)
{
    QWidget *page = standInPage(AdminNavType::users, parent);
    auto *button = new QPushButton(u"transactions"_qs, page);
    button->setObjectName(u"viewTransactionsButton"_qs);
    page->layout()->addWidget(button);
    // The function is copied out of the context into the lambda, because the context is only a
    // reference and the click comes after this factory has returned. With the page as the
    // receiver, the connection ends when the page does.
    QObject::connect(button, &QPushButton::clicked, page, [open = context.openUserTransactions] { open(77); });
    return page;
}

// The transactions tab's stand-in: it notes each id it was given and says it took it.
class TransactionsStandIn final
    : public QWidget
    , public IAdminTransactionsTabPage
{
public:
    // take() runs in the body, after the members are set, because it may call m_consumed at once
    // when the context already brings an id.
    TransactionsStandIn(const AdminTabContext &context, QWidget *parent)
        : QWidget(parent)
        , m_consumed(context.onUserIdConsumed)
        , back(context.onBackToUsers)
    {
        setObjectName(u"standIn_transactions"_qs);
        take(context.initialUserId);
    }
    // The way a new id reaches a page that is already on screen; the constructor covers the case
    // of a page built for the id.
    void setInitialUserId(std::optional<qint64> userId) override { take(userId); }

    // Keeps empty ids as well, in order of arrival, so a visit without a member reads as one
    // std::nullopt and not as an empty list.
    QList<std::optional<qint64>> given;
    std::function<void()> m_consumed;
    // Public so that a test can call it as the page's own back control would.
    std::function<void()> back;

private:
    void take(std::optional<qint64> userId)
    {
        // The id is noted in either case, but only a real one is reported as consumed: 77 is added
        // and reported, std::nullopt is just added.
        given.append(userId);
        if (userId && m_consumed)
            m_consumed();
    }
};

// The sign-out as the landed service does it when the stored token cannot be read: the local session is
// cleared, then the failure raised.
class RaisingAuth final : public IAuthService
{
public:
    // Holds a reference only, so the real service has to outlive this object.
    explicit RaisingAuth(IAuthService &real)
        : m_real(real)
    {}
    // The order matters: the real logout is awaited first, so the token is already gone when the
    // error is raised. As this is a coroutine, the exception reaches the caller when it awaits the
    // task, not at the call itself.
    QCoro::Task<> logout() override
    {
        co_await m_real.logout();
        throw std::runtime_error("the stored token cannot be read");
    }
    QCoro::Task<std::optional<porlu::api::UserInfo>> getProfile(bool) override { co_return std::nullopt; }

private:
    IAuthService &m_real;
};

// Returns the first visible widget of that name and type, or null if there is none. Hidden ones
// are passed over, and isVisible() also needs every ancestor to be visible, so finding a widget
// here shows that the user could see it.
template<class W = QWidget>
W *adminShellPageShown(QWidget *root, const QString &name)
{
    for (W *widget : root->findChildren<W *>(name)) {
        if (widget->isVisible())
            return widget;
    }
    return nullptr;
}

// Aims at the centre of the widget's present rectangle, so the widget must have been laid out; one
// of zero width has no point to hit. It is dereferenced without a check, so the caller must have
// found it.
void click(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// Gives the same suffix that standInPage() puts into object names, "stores" for
// AdminNavType::stores.
QString tabName(AdminNavType tab)
{
    return adminNavTypeText(tab).section(u'.', 1);
}

} // namespace

class AdminShellPageTest : public QObject
{
    Q_OBJECT

    AdminHarness m_h;

    AdminTabRegistry &tabs() { return m_h.locator().get<AdminTabRegistry>(); }

    // Every tab but the demand pool gets a stand-in page.
    void registerStandIns()
    {
        for (AdminNavType tab : allAdminTabs()) {
            if (tab == AdminNavType::demandPool)
                continue;
            // The tab is captured by value, since the factory runs on a visit to the tab, long
            // after the loop variable is gone.
            tabs().registerTab(tab,
                               [tab](const AdminTabContext &, QWidget *parent) { return standInPage(tab, parent); });
        }
        tabs().registerTab(AdminNavType::users, usersStandIn);
        tabs().registerTab(AdminNavType::transactions, [](const AdminTabContext &context, QWidget *parent) {
            return new TransactionsStandIn(context, parent);
        });
    }

    AdminShellPage *openShell(int width = 1280)
    {
        if (!m_h.start(u"ADMIN"_qs, width, 800))
            return nullptr;
        registerStandIns();
        return m_h.openShell();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_h.initialise()); }
    void cleanup()
    {
        // The channel outlives the harness. A request left by one test would make the same request
        // in the next one no change, and the shell would not hear it.
        AdminTabNavigation::clear();
        m_h.stop();
    }

    void opensOnTheStatisticsTab_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("wide") << 1280;
        QTest::newRow("narrow") << 800;
    }
    // Both rows begin in the same state and differ in the frame around it. The layout is wide from
    // 1100 up, so 1280 gives the sidebar and 800 the bottom bar, and the other frame's widget must
    // not exist at all, not merely be hidden.
    void opensOnTheStatisticsTab()
    {
        QFETCH(int, width);
        AdminShellPage *shell = openShell(width);
        QVERIFY(shell);
        QCOMPARE(shell->currentTab(), AdminNavType::statistics);
        QCOMPARE(shell->breadcrumb(), u"Statistics Overview"_qs);
        // Statistics belongs to no group, so there is none to expand.
        QVERIFY(!shell->expandedGroupKey());
        QVERIFY(shell->isSidebarCollapsed());
        QCOMPARE(shell->tabPage()->objectName(), u"standIn_statistics"_qs);
        QCOMPARE(shell->isWide(), width >= 1100);
        if (shell->isWide()) {
            QCOMPARE(child<QWidget>(shell, "adminSidebar")->width(), AdminShellPage::kCollapsedSidebarWidth);
            QCOMPARE(child<QLabel>(shell, "adminBreadcrumb")->text(), u"Statistics Overview"_qs);
            QVERIFY(!child<QWidget>(shell, "adminBottomBar"));
        } else {
            // No bar destination stands for an ungrouped tab, so the selection falls on "More".
            QCOMPARE(child<AdminBottomBar>(shell, "adminBottomBar")->selectedPosition(), AdminBottomBar::kMorePosition);
            QCOMPARE(child<QLabel>(shell, "adminMobileBreadcrumb")->text(), u"Statistics Overview"_qs);
            QVERIFY(!child<QWidget>(shell, "adminSidebar"));
        }
        // The account's name once its record has loaded.
        QTRY_COMPARE(shell->accountName(), u"admin"_qs);
        if (shell->isWide())
            QTRY_COMPARE(child<QLabel>(shell, "adminAccountName")->text(), u"admin"_qs);
    }

    // Covers both states without a name: the label is read right after the shell opens and again
    // once the provider has left Loading with the 500 answer. A failed load must not leave the
    // label empty or show the error.
    void theNameReadsDotsWhileItLoadsOrFails()
    {
        m_h.server.onJson("GET", "/auth/me", "{\"error\":\"down\"}", 500);
        QVERIFY(m_h.start());
        // Set again after start(), so that the failure stands whatever answer start() leaves in
        // place for this path.
        m_h.server.onJson("GET", "/auth/me", "{\"error\":\"down\"}", 500);
        m_h.locator().get<CurrentUserProvider>();
        AdminShellPage *shell = m_h.openShell();
        QVERIFY(shell);
        QCOMPARE(child<QLabel>(shell, "adminAccountName")->text(), u"..."_qs);
        QTRY_VERIFY(m_h.locator().get<CurrentUserProvider>().status() != CurrentUserProvider::Status::Loading);
        QCOMPARE(child<QLabel>(shell, "adminAccountName")->text(), u"..."_qs);
        // Plain text matters because the label shows a name that comes from the server: markup
        // inside it is displayed as typed and not interpreted.
        QCOMPARE(child<QLabel>(shell, "adminAccountName")->textFormat(), Qt::PlainText);
    }

    void movesByTheSidebar()
    {
        AdminShellPage *shell = openShell();
        QVERIFY(shell);
        // Collapsed: a group's icon opens its first tab and expands it.
        click(adminShellPageShown(shell, u"adminCollapsedGroup_finance"_qs));
        QCOMPARE(shell->currentTab(), AdminNavType::transactions);
        QCOMPARE(shell->expandedGroupKey(), std::optional<QString>(u"finance"_qs));
        // While the sidebar is collapsed, the selection shows on the icon of the group that holds
        // the current tab.
        QVERIFY(adminShellPageShown<AdminNavEntry>(shell, u"adminCollapsedGroup_finance"_qs)->isSelected());
        QCOMPARE(child<QLabel>(shell, "adminBreadcrumb")->text(), u"Finance & Funds / Payment Transactions"_qs);

        auto *sidebar = child<AdminSidebar>(shell, "adminSidebar");
        click(sidebar->toggle());
        QVERIFY(!shell->isSidebarCollapsed());
        QCOMPARE(sidebar->toggle()->accessibleName(), u"Collapse sidebar"_qs);
        QCOMPARE(sidebar->widthAnimation()->duration(), 300);
        // The collapsed state changes at once, but the width moves over 300 ms, so it is polled
        // and not compared directly.
        QTRY_COMPARE(sidebar->width(), AdminShellPage::kExpandedSidebarWidth);

        // Both pointers are used to the end of the test, across changes of tab, so it also relies
        // on the groups not being rebuilt when the tab changes.
        auto *finance = adminShellPageShown<AdminSidebarNavGroup>(shell, u"sidebar_finance"_qs);
        auto *commerce = adminShellPageShown<AdminSidebarNavGroup>(shell, u"sidebar_commerce"_qs);
        // The group opened from the collapsed icon is still open here: both forms of the sidebar
        // show the same expanded group key.
        QVERIFY(finance->isExpanded() && !commerce->isExpanded());
        // Opening another group closes the one that was open.
        click(commerce->header());
        QCOMPARE(shell->expandedGroupKey(), std::optional<QString>(u"commerce"_qs));
        QVERIFY(commerce->isExpanded() && !finance->isExpanded());
        // Only visible widgets are found, so this step also shows that the opened group displays
        // its entries.
        click(adminShellPageShown(shell, u"adminSidebarItem_stores"_qs));
        QCOMPARE(shell->currentTab(), AdminNavType::stores);
        QVERIFY(adminShellPageShown<AdminNavEntry>(shell, u"adminSidebarItem_stores"_qs)->isSelected());
        // Statistics keeps the open group; closing it leaves none.
        click(adminShellPageShown(shell, u"adminSidebarItem_statistics"_qs));
        QCOMPARE(shell->currentTab(), AdminNavType::statistics);
        QCOMPARE(shell->expandedGroupKey(), std::optional<QString>(u"commerce"_qs));
        click(commerce->header());
        QVERIFY(!shell->expandedGroupKey());
        click(sidebar->toggle());
        QTRY_COMPARE(sidebar->width(), AdminShellPage::kCollapsedSidebarWidth);
    }

    void movesByTheBottomBarAndTheDrawer()
    {
        AdminShellPage *shell = openShell(800);
        QVERIFY(shell);
        // The number is the place in the bar: 1 is the commerce group, whose first tab is
        // products. Number 4 is "More", one past the last of the four groups.
        click(adminShellPageShown(shell, u"adminBottomNav_1"_qs));
        QCOMPARE(shell->currentTab(), AdminNavType::products);
        QCOMPARE(shell->expandedGroupKey(), std::optional<QString>(u"commerce"_qs));
        QCOMPARE(child<AdminBottomBar>(shell, "adminBottomBar")->selectedPosition(), 1);
        // "More" opens the drawer and changes no tab.
        click(adminShellPageShown(shell, u"adminBottomNav_4"_qs));
        QVERIFY(shell->isDrawerOpen());
        QCOMPARE(shell->currentTab(), AdminNavType::products);
        // The drawer was never touched before, yet commerce is open in it: the bottom bar set the
        // expanded group, and the drawer shows that same state.
        QVERIFY(adminShellPageShown<AdminDrawerGroup>(shell, u"drawer_commerce"_qs)->isExpanded());
        // A drawer entry closes the drawer, then switches.
        click(adminShellPageShown(shell, u"adminDrawerItem_orders"_qs));
        QVERIFY(!shell->isDrawerOpen());
        QCOMPARE(shell->currentTab(), AdminNavType::orders);
        QCOMPARE(child<QLabel>(shell, "adminMobileBreadcrumb")->text(), u"Products & Commerce / Order management"_qs);
        // A group's destination shows its first tab, also while another tab of it is current.
        click(adminShellPageShown(shell, u"adminBottomNav_1"_qs));
        QCOMPARE(shell->currentTab(), AdminNavType::products);
        click(adminShellPageShown(shell, u"adminMenuButton"_qs));
        QVERIFY(shell->isDrawerOpen());
        click(adminShellPageShown<AdminDrawerGroup>(shell, u"drawer_telegram"_qs)->header());
        QCOMPARE(shell->expandedGroupKey(), std::optional<QString>(u"telegram"_qs));
        // At most one group is open in the drawer too, as in the sidebar, because there is a
        // single expanded key.
        QVERIFY(!adminShellPageShown<AdminDrawerGroup>(shell, u"drawer_commerce"_qs)->isExpanded());
        click(adminShellPageShown(shell, u"adminDrawerItem_tgActivity"_qs));
        QCOMPARE(shell->currentTab(), AdminNavType::tgActivity);
        // The telegram group has no place in the bar, so its tabs select "More" just as statistics
        // does.
        QCOMPARE(child<AdminBottomBar>(shell, "adminBottomBar")->selectedPosition(), AdminBottomBar::kMorePosition);
        // A press on the scrim closes the drawer.
        shell->openDrawer();
        auto *drawer = child<AdminDrawer>(shell, "adminDrawer");
        // Ten pixels from the right edge at half height lies beside the drawer's panel. The click
        // goes to the drawer widget itself, which therefore has to cover the scrim as well as the
        // panel.
        QTest::mouseClick(drawer, Qt::LeftButton, {}, QPoint(drawer->width() - 10, drawer->height() / 2));
        QVERIFY(!shell->isDrawerOpen());
        QCOMPARE(shell->currentTab(), AdminNavType::tgActivity);
    }

    // Follows one page by two signs: a QPointer, which turns null when the page is destroyed, and
    // typed text, which a rebuilt page would not have. A change of layout must keep the page,
    // while leaving the tab must drop it.
    void aTabsPageLivesWhileItsTabIsCurrent()
    {
        AdminShellPage *shell = openShell();
        QVERIFY(shell);
        shell->switchToTab(AdminNavType::orders);
        QPointer<QWidget> orders = shell->tabPage();
        QCOMPARE(orders->objectName(), u"standIn_orders"_qs);
        QTest::keyClicks(child<QLineEdit>(orders, "standInField"), u"SO-42"_qs);

        // Across 1100 both ways: the same page, with what was typed.
        m_h.view->resize(800, 800);
        QTRY_VERIFY(!shell->isWide());
        // The frame around the page changes from sidebar to bottom bar, so the page has to be
        // handed over and not built again, or the user would lose what was typed.
        QCOMPARE(shell->tabPage(), orders.data());
        // Checked separately because Qt hides a widget when it is given a new parent, until it is
        // shown again.
        QVERIFY(orders->isVisible());
        m_h.view->resize(1280, 800);
        QTRY_VERIFY(shell->isWide());
        QCOMPARE(shell->tabPage(), orders.data());
        QCOMPARE(child<QLineEdit>(orders, "standInField")->text(), u"SO-42"_qs);

        shell->switchToTab(AdminNavType::stores);
        // Polled, since the old page may be deleted only when control is back in the event loop.
        QTRY_VERIFY(!orders);
        shell->switchToTab(AdminNavType::orders);
        QVERIFY(shell->tabPage());
        // The empty field shows that a return to the tab builds a new page and does not bring back
        // the one with "SO-42".
        QVERIFY(child<QLineEdit>(shell->tabPage(), "standInField")->text().isEmpty());

        // The name is compared straight after each switch, so the new page must be in place when
        // switchToTab() returns, even if the old one is still waiting to be deleted.
        for (AdminNavType tab : allAdminTabs()) {
            shell->switchToTab(tab);
            // The demand pool has no stand-in here: its own review desk.
            QCOMPARE(shell->tabPage()->objectName(),
                     tab == AdminNavType::demandPool ? u"adminDemandPoolPage"_qs : u"standIn_"_qs + tabName(tab));
        }
        QWidget *area = child<QWidget>(shell, "adminTabArea");
        // Waits until the pages left during the loop are gone and a single one remains. Only
        // direct children are counted, as the fields inside a page are widgets too.
        QTRY_COMPARE(area->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
        QCOMPARE(area->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly).first(), shell->tabPage());
    }

    void theDemandPoolTabShowsTheReviewDesk()
    {
        AdminShellPage *shell = openShell();
        QVERIFY(shell);
        shell->switchToTab(AdminNavType::demandPool);
        // Held as a QPointer so that the last check can see this page being destroyed; the second
        // page has the same object name, so the name cannot tell the two apart.
        QPointer<QWidget> first = shell->tabPage();
        QCOMPARE(first->objectName(), u"adminDemandPoolPage"_qs);
        QCOMPARE(shell->breadcrumb(), u"Demand Pool Review"_qs);
        QVERIFY(!shell->expandedGroupKey());
        // A new page on every visit.
        shell->switchToTab(AdminNavType::statistics);
        shell->switchToTab(AdminNavType::demandPool);
        QCOMPARE(shell->tabPage()->objectName(), u"adminDemandPoolPage"_qs);
        QTRY_VERIFY(!first);
    }

    // Each menu names its entry with a prefix of its own. The drawer uses adminDrawerTopItem_ for
    // ungrouped tabs, against adminDrawerItem_ for those inside a group. The expanded column has
    // no effect in the narrow row.
    void everyMenuLeadsToTheDemandPool_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("expanded");
        QTest::addColumn<QString>("entry");
        QTest::newRow("collapsed sidebar") << 1280 << false << u"adminCollapsedItem_demandPool"_qs;
        QTest::newRow("expanded sidebar") << 1280 << true << u"adminSidebarItem_demandPool"_qs;
        QTest::newRow("drawer") << 800 << false << u"adminDrawerTopItem_demandPool"_qs;
    }

    void everyMenuLeadsToTheDemandPool()
    {
        QFETCH(int, width);
        QFETCH(bool, expanded);
        QFETCH(QString, entry);
        AdminShellPage *shell = openShell(width);
        QVERIFY(shell);
        if (!shell->isWide())
            shell->openDrawer();
        // Toggles only if the sidebar is not yet in the wanted form. It starts collapsed, so the
        // row with expanded = true compares true with false and toggles, and the row with false
        // leaves it alone. The wait lets the animation end before an entry is looked up and
        // clicked.
        if (shell->isWide() && expanded != !shell->isSidebarCollapsed()) {
            shell->toggleSidebar();
            QTRY_COMPARE(child<AdminSidebar>(shell, "adminSidebar")->width(),
                         expanded ? AdminShellPage::kExpandedSidebarWidth : AdminShellPage::kCollapsedSidebarWidth);
        }
        auto *item = adminShellPageShown<AdminNavEntry>(shell, entry);
        QVERIFY(item);
        QCOMPARE(item->label(), u"Demand Pool Review"_qs);
        click(item);
        QCOMPARE(shell->currentTab(), AdminNavType::demandPool);
        QCOMPARE(shell->tabPage()->objectName(), u"adminDemandPoolPage"_qs);
        // The pointer was taken before the click, so the entry must still exist afterwards, also
        // in the drawer, and show the new selection.
        QVERIFY(item->isSelected());
        // The statistics entry keeps its place before it.
        const QList<AdminNavType> top = AdminNavigationConfig::topLevelItems();
        QCOMPARE(top.indexOf(AdminNavType::statistics), 0);
    }

    void aTabWithoutAPageShowsItsLabel()
    {
        QVERIFY(m_h.start());
        AdminShellPage *shell = m_h.openShell();
        QVERIFY(shell);
        // A tab of the menu whose page no area has registered (yet).
        std::optional<AdminNavType> unbuilt;
        // Takes the first match in menu order. The tab is searched for and not named, so the test
        // keeps working as areas register their pages.
        for (const NavGroup &group : AdminNavigationConfig::groupedItems()) {
            for (const AdminNavType tab : group.items) {
                if (!unbuilt && !tabs().hasTab(tab))
                    unbuilt = tab;
            }
        }
        // With a page for every grouped tab there is nothing to try, and the test is reported as
        // skipped, not as passed.
        if (!unbuilt)
            QSKIP("every tab of the menu has its page");
        shell->switchToTab(*unbuilt);
        QCOMPARE(shell->tabPage()->objectName(), u"adminTabPlaceholder"_qs);
        QVERIFY(shell->tabPage()->isVisible());
        const QString name = localizedLabel(*unbuilt, porlu::l10n::catalogue());
        // An empty name would match any blank label in the loop below and prove nothing.
        QVERIFY(!name.isEmpty());
        bool named = false;
        for (QLabel *label : shell->tabPage()->findChildren<QLabel *>())
            named = named || label->text() == name;
        QVERIFY(named);
    }

    void aRequestedTabIsShownAndTheRequestCleared()
    {
        // Posted before the console opened: not acted on.
        AdminTabNavigation::request(AdminNavType::slotRevenue);
        AdminShellPage *shell = openShell();
        QVERIFY(shell);
        // The shell reacts to the channel's change signal and does not read what was already
        // waiting there, so it still opens on statistics.
        QCOMPARE(shell->currentTab(), AdminNavType::statistics);
        AdminTabNavigation::clear();

        AdminTabNavigation::request(AdminNavType::registrationTrafficAnalysis);
        // Compared without waiting: the shell switches while request() is still running.
        QCOMPARE(shell->currentTab(), AdminNavType::registrationTrafficAnalysis);
        QCOMPARE(shell->expandedGroupKey(), std::optional<QString>(u"usersEngagement"_qs));
        // The shell empties the channel after acting on the request. The second request for the
        // same tab, further down, depends on this: the channel is silent when the value does not
        // change, so without the clearing the shell would stay on statistics.
        QVERIFY(!AdminTabNavigation::instance().requestedTab());
        shell->switchToTab(AdminNavType::statistics);
        AdminTabNavigation::request(AdminNavType::registrationTrafficAnalysis);
        QCOMPARE(shell->currentTab(), AdminNavType::registrationTrafficAnalysis);
    }

    // Follows an id from the users page through the shell to the transactions page. The shell
    // keeps it as pending until the page reports it consumed, so it is delivered once and does not
    // filter later visits.
    void theMemberIdReachesTheTransactionsTabOnce()
    {
        AdminShellPage *shell = openShell();
        QVERIFY(shell);
        shell->switchToTab(AdminNavType::users);
        click(child<QPushButton>(shell->tabPage(), "viewTransactionsButton"));
        QCOMPARE(shell->currentTab(), AdminNavType::transactions);
        QCOMPARE(shell->expandedGroupKey(), std::optional<QString>(u"finance"_qs));
        auto *transactions = dynamic_cast<TransactionsStandIn *>(shell->tabPage());
        QVERIFY(transactions);
        QCOMPARE(transactions->given, QList<std::optional<qint64>>{77});
        // Empty because the page reported the id from its constructor; had it not, 77 would still
        // be waiting here.
        QVERIFY(!shell->pendingTransactionUserId());

        // Asked again while the transactions tab is current: the same page takes the new id.
        shell->openUserTransactions(78);
        // Asking for the tab that is already current must not rebuild its page. The new id comes
        // through setInitialUserId() instead, so the list grows from 77 to 77, 78.
        QCOMPARE(dynamic_cast<TransactionsStandIn *>(shell->tabPage()), transactions);
        QCOMPARE(transactions->given, (QList<std::optional<qint64>>{77, 78}));
        QVERIFY(!shell->pendingTransactionUserId());

        // Back to the users tab, and a later visit shows everybody.
        transactions->back();
        QCOMPARE(shell->currentTab(), AdminNavType::users);
        shell->switchToTab(AdminNavType::transactions);
        auto *later = dynamic_cast<TransactionsStandIn *>(shell->tabPage());
        QVERIFY(later);
        // The new page was built without an id. If 78 had stayed pending, this visit would again
        // have shown that one member.
        QCOMPARE(later->given, QList<std::optional<qint64>>{std::nullopt});
    }

    // The outcome must not depend on the server's answer: with 200 and with 500 alike, the user
    // ends on the sign-in page with the local token removed.
    void signOut_data()
    {
        QTest::addColumn<int>("logoutStatus");
        QTest::newRow("answered") << 200;
        QTest::newRow("answered 500") << 500;
    }
    void signOut()
    {
        QFETCH(int, logoutStatus);
        AdminShellPage *shell = openShell();
        QVERIFY(shell);
        m_h.server.onJson("POST", "/auth/logout", logoutStatus == 200 ? "{}" : "{\"error\":\"down\"}", logoutStatus);
        // Cleared so that the requests counted below come from this sign-out alone.
        m_h.server.clearRequests();
        // Clickable once the header is laid out.
        QTRY_VERIFY(child<QWidget>(shell, "adminLogoutButton")->width() > 0);
        click(child<QWidget>(shell, "adminLogoutButton"));
        auto *dialog = shell->findChild<QDialog *>(u"adminLogoutDialog"_qs);
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(child<QLabel>(dialog, "adminLogoutQuestion")->text(), u"Confirm logout from admin?"_qs);
        // Cancel sends nothing.
        click(child<QPushButton>(dialog, "adminLogoutCancelButton"));
        // findChild() also finds hidden dialogs, so this waits until the cancelled one is
        // destroyed. Otherwise the lookup after the second click could return the old dialog.
        QTRY_VERIFY(!shell->findChild<QDialog *>(u"adminLogoutDialog"_qs));
        // A short pause gives a request sent by mistake time to arrive before its absence is
        // checked.
        QTest::qWait(20);
        QVERIFY(porlu::test::requestsTo(m_h.server, "/auth/logout").isEmpty());

        click(child<QWidget>(shell, "adminLogoutButton"));
        dialog = shell->findChild<QDialog *>(u"adminLogoutDialog"_qs);
        QCOMPARE(child<QPushButton>(dialog, "adminLogoutConfirmButton")->accessibleName(), u"Confirm logout"_qs);
        click(child<QPushButton>(dialog, "adminLogoutConfirmButton"));
        QTRY_COMPARE(porlu::test::currentPath(), u"/login"_qs);
        // Exactly one request: the cancelled attempt added none, and the 500 answer does not make
        // the console try again.
        QCOMPARE(porlu::test::requestsTo(m_h.server, "/auth/logout").size(), 1);
        QVERIFY(!m_h.auth.secure->contains(u"auth_token"_qs));
    }

    // The failure here is an exception from the service, not an answer from the server. The shell
    // must report it and still lead to sign-in.
    void aSignOutThatRaisesStillEndsOnSignIn()
    {
        QVERIFY(m_h.start());
        RaisingAuth auth(m_h.locator().get<IAuthService>());
        QStringList reported;
        // The handler writes into the local list by reference, so it is taken out again before the
        // list goes out of scope.
        setUncaughtErrorHandler([&reported](std::exception_ptr, const QString &context) { reported << context; });
        // Built here directly and not through the router, so that the raising service can take the
        // real one's place. It is declared after auth and so destroyed before it, as it uses that
        // service by reference. It runs without a current user provider.
        AdminShellPage shell(m_h.router(), AdminShellServices{.auth = auth, .currentUser = nullptr, .tabs = tabs()});
        shell.resize(1280, 800);
        shell.show();
        // The dialog's button is clicked with the mouse below, so the window has to be on screen
        // first.
        QVERIFY(QTest::qWaitForWindowExposed(&shell));
        shell.handleLogout();
        click(child<QPushButton>(shell.findChild<QDialog *>(u"adminLogoutDialog"_qs), "adminLogoutConfirmButton"));
        QTRY_COMPARE(porlu::test::currentPath(), u"/login"_qs);
        setUncaughtErrorHandler({});
        // One entry, with the shell's own context text: the error is not lost, and it is reported
        // once.
        QCOMPARE(reported, QStringList{u"AdminShellPage.logout"_qs});
        // The token is gone because RaisingAuth lets the real logout finish before it raises.
        QVERIFY(!m_h.auth.secure->contains(u"auth_token"_qs));
    }
};

QTEST_MAIN(AdminShellPageTest)
#include "tst_admin_shell_page.moc"
