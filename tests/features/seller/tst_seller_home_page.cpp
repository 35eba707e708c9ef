// The seller workspace as the router opens it: the tab a query or a child path picks, the sidebar with its
// tool shortcuts on a wide window and the bottom bar on a narrow one, which tab pages live and which start
// again, the seller guidelines, the state frame of the seller pages, and the shell rendered to PNG.
#include "seller_test_support.h"

#include "core/router/open_route.h"
#include "core/seller/presentation/widgets/seller_layout.h"
#include "core/seller/presentation/widgets/seller_state_body.h"
#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"
#include "core/ui_kit/base_scaffold.h"
#include "core/ui_kit/frontstage_state_panel.h"
#include "core/ui_kit/kit_theme.h"
#include "features/seller/presentation/seller_guidelines_page.h"
#include "test_paths.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QScrollBar>
#include <QStandardPaths>
#include <QToolButton>
#include <QVBoxLayout>

using namespace porlu::core;
using namespace porlu::features::seller;
using porlu::test::requestsTo;

// Each test drives the one harness member in the same order: start() first, then openPath() with a
// route path, then checks on m_h.shell(), m_h.shownTab() or the requests the fake server recorded.
// Slots ending in _data fill the rows for the test of the same name, and Qt Test runs that test
// once per row.
class SellerHomePageTest : public QObject
{
    Q_OBJECT

    porlu::test::SellerWorkspaceHarness m_h;

    // Shortcuts are found by object name, which ends in the translated label, so a caller has to
    // pass the catalog text exactly. Yields null when no button carries that label.
    QToolButton *shortcut(const QString &label) const
    {
        return m_h.shell()->scaffold()->findChild<QToolButton *>(u"secondaryAction_"_qs + label);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Test mode points QStandardPaths at separate test directories, so it goes on before the
        // harness sets anything up.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_h.initialise());
    }

    // Qt Test calls this after every test function and every data row, also when a check has
    // returned early. That is why the tests call start() themselves and none of them calls stop().
    void cleanup() { m_h.stop(); }

    void opensTheTabThePathAsks_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no query") << u"/seller"_qs << 0 << u"sellerHomeTabPage"_qs;
        QTest::newRow("products") << u"/seller?tab=products"_qs << 1 << u"sellerProductsTabPage"_qs;
        QTest::newRow("orders") << u"/seller?tab=orders"_qs << 2 << u"standInOrders"_qs;
        QTest::newRow("wallet") << u"/seller?tab=wallet"_qs << 3 << u"sellerWalletPage"_qs;
        // A profile tab exists at index 4, yet the query does not reach it: this value falls back
        // to index 0, just like the unknown one in the next row.
        QTest::newRow("profile is no query value") << u"/seller?tab=profile"_qs << 0 << u"sellerHomeTabPage"_qs;
        QTest::newRow("another value") << u"/seller?tab=reviews"_qs << 0 << u"sellerHomeTabPage"_qs;
        QTest::newRow("child products") << u"/seller/products"_qs << 1 << u"sellerProductsTabPage"_qs;
        QTest::newRow("child orders") << u"/seller/orders"_qs << 2 << u"standInOrders"_qs;
        QTest::newRow("child wallet") << u"/seller/wallet"_qs << 3 << u"sellerWalletPage"_qs;
        QTest::newRow("child home") << u"/seller/home"_qs << 0 << u"sellerHomeTabPage"_qs;
    }

    void opensTheTabThePathAsks()
    {
        QFETCH(QString, path);
        QFETCH(int, index);
        QFETCH(QString, shown);
        QVERIFY(m_h.start());
        QVERIFY(m_h.openPath(path));
        SellerHomePage *shell = m_h.shell();
        QCOMPARE(shell->selectedIndex(), index);
        // The index is held in two places, the shell and its scaffold, and both must agree right
        // after opening.
        QCOMPARE(shell->scaffold()->selectedIndex(), index);
        QTRY_VERIFY(m_h.shownTab());
        QCOMPARE(m_h.shownTab()->objectName(), shown);
        if (shown == u"sellerProductsTabPage")
            QVERIFY(m_h.shownTab()->findChild<QWidget *>(u"standInProducts"_qs));
        // Only the tab in view has a page.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(shell->tabPage(i) != nullptr, i == index);
    }

    void theMessagesPathShowsTheNotificationsUntilATabIsChosen()
    {
        QVERIFY(m_h.start());
        QVERIFY(m_h.openPath(u"/seller/messages"_qs));
        SellerHomePage *shell = m_h.shell();
        QVERIFY(shell->showsMessages());
        QTRY_VERIFY(m_h.shownTab());
        QCOMPARE(m_h.shownTab()->objectName(), u"standInMessages"_qs);
        // With no stats request sent, the home dashboard was not loaded behind the messages.
        QVERIFY(requestsTo(m_h.server, "/orders/seller/stats").isEmpty());

        shell->scaffold()->selectDestination(0);
        QVERIFY(!shell->showsMessages());
        QTRY_VERIFY(qobject_cast<SellerHomeTabPage *>(m_h.shownTab()));
        // The page is waited for rather than checked at once, since it may be destroyed in a later
        // turn of the event loop.
        QTRY_COMPARE(m_h.shell()->findChildren<QWidget *>(u"standInMessages"_qs).size(), qsizetype(0));
    }

    void theProfileTabShowsTheSellersProfile()
    {
        QVERIFY(m_h.start());
        QVERIFY(m_h.openPath(u"/seller"_qs));
        // The profile is reached through the destination bar here, because ?tab=profile opens the
        // home tab.
        m_h.shell()->scaffold()->selectDestination(4);
        QTRY_VERIFY(m_h.shownTab());
        QCOMPARE(m_h.shownTab()->objectName(), u"sellerProfileTabPage"_qs);
    }

    void wideShowsTheShortcutsAndNarrowHidesThem_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        // The two rows sit on either side of the breakpoint: 768 still counts as narrow, 769 is
        // the first wide width.
        QTest::newRow("769") << 769 << true;
        QTest::newRow("768") << 768 << false;
    }

    void wideShowsTheShortcutsAndNarrowHidesThem()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        QVERIFY(m_h.start(width));
        QVERIFY(m_h.openPath(u"/seller"_qs));
        BaseScaffold *frame = m_h.shell()->scaffold();
        // lastLayout() is optional, and an empty value equals neither true nor false. The wait
        // therefore ends once a layout has been made and it is the expected one; visibility read
        // earlier could be stale.
        QTRY_COMPARE(frame->lastLayout(), std::optional<bool>(wide));
        const auto &l = porlu::test::catalog();
        for (const QString &label : {l.salesAnalysis(), l.sellerChat(), l.reviewManagement(), l.storeSettingsTitle(),
                                     l.storefrontHomeTitle()}) {
            QToolButton *button = shortcut(label);
            // The buttons must exist at both widths. Going narrow hides them and does not remove
            // them, so existence and visibility are checked apart.
            QVERIFY2(button, qPrintable(label));
            QCOMPARE(button->isVisible(), wide);
        }
        QCOMPARE(frame->findChild<QWidget *>(u"secondaryGroup_"_qs + l.moreToolsGroup())->isVisible(), wide);
        QCOMPARE(frame->findChild<QWidget *>(u"baseScaffoldSidebar"_qs)->isVisible(), wide);
    }

    void eachShortcutPushesItsPageAndBackShowsTheOpenTab_data()
    {
        const auto &l = porlu::test::catalog();
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("route");
        // The label serves twice, as the text of the shortcut and as the key shortcut() searches
        // by. The route is the name the router should report after the click.
        QTest::newRow("analysis") << l.salesAnalysis() << SellerAnalyticsRoute::name.toString();
        QTest::newRow("chat") << l.sellerChat() << ChatSessionListRoute::name.toString();
        QTest::newRow("reviews") << l.reviewManagement() << SellerRatingRoute::name.toString();
        QTest::newRow("store settings") << l.storeSettingsTitle() << SellerStoreSettingsRoute::name.toString();
        QTest::newRow("storefront home") << l.storefrontHomeTitle() << SellerStorefrontHomeRoute::name.toString();
    }

    void eachShortcutPushesItsPageAndBackShowsTheOpenTab()
    {
        QFETCH(QString, label);
        QFETCH(QString, route);
        // 1200 is well above the 768 breakpoint, so the sidebar is laid out and its buttons can
        // take a real mouse click.
        QVERIFY(m_h.start(1200));
        QVERIFY(m_h.openPath(u"/seller"_qs));
        QPointer<SellerHomePage> shell = m_h.shell();
        QTRY_COMPARE(shell->scaffold()->lastLayout(), std::optional<bool>(true));
        // Tab 1 is opened first because 0 is the starting index: a shell that lost its state on
        // the way back would show 0 and fail the check below.
        shell->scaffold()->selectDestination(1);
        QTRY_VERIFY(shell->tabPage(1));
        QVERIFY(m_h.rest());
        QTest::mouseClick(shortcut(label), Qt::LeftButton);
        QTRY_COMPARE(m_h.router().currentRouteName(), route);
        // Two entries: the shell and the page pushed over it.
        QCOMPARE(m_h.router().stack().size(), qsizetype(2));
        QVERIFY(m_h.router().pop());
        // Comparing pointers shows that the same shell comes back, not a new one that happens to
        // look alike.
        QTRY_COMPARE(m_h.shell(), shell.data());
        QCOMPARE(shell->selectedIndex(), 1);
        QCOMPARE(m_h.shownTab()->objectName(), u"sellerProductsTabPage"_qs);
    }

    void theOrdersPageLivesOnWhileTheDashboardStartsAgain()
    {
        QVERIFY(m_h.start());
        QVERIFY(m_h.openPath(u"/seller"_qs));
        QTRY_COMPARE(requestsTo(m_h.server, "/orders/seller/stats").size(), qsizetype(1));
        // The QPointer turns null when the widget is destroyed, which is how the test later sees
        // that the dashboard is gone.
        QPointer<QWidget> firstDashboard = m_h.dashboard();
        QVERIFY(firstDashboard);
        QTRY_VERIFY(!m_h.dashboard()->isLoading());
        // A baseline for the check further down, which asks for at least this many and so holds
        // with or without another request.
        const qsizetype profiles = requestsTo(m_h.server, "/auth/me").size();

        BaseScaffold *frame = m_h.shell()->scaffold();
        frame->selectDestination(2);
        QTRY_VERIFY(m_h.shownTab());
        QPointer<QWidget> orders = m_h.shownTab();
        QCOMPARE(orders->objectName(), u"standInOrders"_qs);
        QTRY_VERIFY(!firstDashboard); // the dashboard left with its tab

        frame->selectDestination(0);
        QTRY_VERIFY(m_h.dashboard());
        // Two in total: one from the destroyed dashboard and one from its replacement. Had the
        // first been kept, the count would stay at 1.
        QTRY_COMPARE(requestsTo(m_h.server, "/orders/seller/stats").size(), qsizetype(2));
        // The profile is read again too, from the cache or the server.
        QVERIFY(requestsTo(m_h.server, "/auth/me").size() >= profiles);
        QVERIFY(orders); // kept while hidden

        frame->selectDestination(2);
        QTRY_COMPARE(m_h.shownTab(), orders.data());
    }

    void aSecondPushOfTheOrdersTabStacksANewShell()
    {
        QVERIFY(m_h.start());
        QVERIFY(m_h.openPath(u"/seller"_qs));
        QPointer<SellerHomePage> below = m_h.shell();
        QVERIFY(m_h.rest());
        openRoute(m_h.router(), u"/seller?tab=orders"_qs);
        // Until the new page is in place, shell() may be null or still the old shell, so both
        // cases are waited out.
        QTRY_VERIFY(m_h.shell() && m_h.shell() != below.data());
        QCOMPARE(m_h.router().stack().size(), qsizetype(2));
        QCOMPARE(m_h.shell()->selectedIndex(), 2);
        QVERIFY(below);
        // The lower shell stays alive with its own tab; the pushed path did not move it to 2.
        QCOMPARE(below->selectedIndex(), 0);
    }

    void anotherTargetMovesTheShell()
    {
        QVERIFY(m_h.start());
        QVERIFY(m_h.openPath(u"/seller"_qs));
        SellerHomePage *shell = m_h.shell();
        QPointer<BaseScaffold> first = shell->scaffold();
        // A default target equals what /seller already opened, so the scaffold is left alone.
        shell->setTarget(SellerShellTarget{});
        QCOMPARE(shell->scaffold(), first.data());
        // A different target replaces the scaffold inside the same shell. A scaffold pointer taken
        // before setTarget() must be fetched again afterwards.
        shell->setTarget(SellerShellTarget{UnifiedTabType::wallet, false});
        QTRY_VERIFY(!first);
        QCOMPARE(shell->selectedIndex(), 3);
        QCOMPARE(shell->scaffold()->selectedIndex(), 3);
    }

    void theGuidelinesShowSixCardsOfText()
    {
        QVERIFY(m_h.start());
        QVERIFY(m_h.openPath(u"/seller"_qs));
        QVERIFY(m_h.rest());
        openRoute(m_h.router(), SellerGuidelinesRoute());
        QTRY_VERIFY(qobject_cast<SellerGuidelinesPage *>(m_h.view->currentPage()));
        auto *page = qobject_cast<SellerGuidelinesPage *>(m_h.view->currentPage());
        const auto &l = porlu::test::catalog();
        QCOMPARE(page->findChild<SellerLayout *>()->title(), l.sellerGuidelines());
        const QList<SellerGuidelineSection> sections = SellerGuidelinesPage::sections();
        QCOMPARE(sections.size(), qsizetype(6));
        // The first heading and the last point are tied to the catalog, because the loop below
        // compares the page with sections() and would not notice wrong text there.
        QCOMPARE(sections.first().heading, l.guidelinesPlatformFees());
        QCOMPARE(sections.last().points.last(), l.guidelinesSellerLevelDiamond());
        for (int i = 0; i < sections.size(); ++i) {
            QWidget *card = page->findChild<QWidget *>(u"sellerGuidelineCard_%1"_qs.arg(i));
            QVERIFY(card);
            QCOMPARE(card->findChild<QLabel *>(u"sellerGuidelineHeading"_qs)->text(), sections[i].heading);
            QStringList points;
            for (QLabel *point : card->findChildren<QLabel *>(u"sellerGuidelinePoint"_qs))
                points << point->text();
            // Comparing whole lists covers the number and the order of the points as well as their
            // text.
            QCOMPARE(points, sections[i].points);
        }
        // Back returns to the shell.
        QVERIFY(m_h.router().canPop());
        QVERIFY(m_h.router().pop());
        QTRY_VERIFY(m_h.shell());
    }

    void aStateBodyScrollsAndKeepsItsPanelNarrow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        // The panel is forced to 700 high, so 300 must scroll and 900 must not. The 2400 width
        // leaves far more room than the panel may take.
        QTest::newRow("short window") << 800 << 300;
        QTest::newRow("very wide window") << 2400 << 900;
    }

    void aStateBodyScrollsAndKeepsItsPanelNarrow()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        auto *stateBody = new SellerStateBody(
            new FrontstageStatePanel(u"inbox_outlined"_qs, u"Nothing here"_qs, u"word "_qs.repeated(200)),
            kSellerNarrowStateWidth);
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        // The layout hands the body to the window, which deletes it when the test ends.
        column->addWidget(stateBody);
        stateBody->panel()->setMinimumHeight(700);
        window.resize(width, height);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // A panel not yet laid out could have width 0 and pass the upper limit for nothing, so a
        // real width is awaited first.
        QTRY_VERIFY(stateBody->panel()->width() > 0);
        QVERIFY(stateBody->panel()->width() <= kSellerNarrowStateWidth);
        QCOMPARE(stateBody->verticalScrollBar()->maximum() > 0, height < 700);
        QCOMPARE(stateBody->objectName(), u"sellerStateBody"_qs);
    }

    void renders_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<int>("width");
        QTest::newRow("light 700") << false << 700;
        QTest::newRow("light 1280") << false << 1280;
        QTest::newRow("dark 700") << true << 700;
        QTest::newRow("dark 1280") << true << 1280;
    }

    void renders()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        const AppThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        // Palette and theme are set for the whole application before start(), so the shell is
        // built with them. Each row sets its own.
        qApp->setPalette(theme.palette());
        porlu::core::applyAppTheme(theme);
        QVERIFY(m_h.start(width, porlu::test::sellerProfileJson("\"Mumu Select\"", 2),
                          porlu::test::sellerStatsJson(3, 2, 9)));
        QVERIFY(m_h.openPath(u"/seller"_qs));
        QTRY_VERIFY(m_h.dashboard() && !m_h.dashboard()->isLoading());
        QTest::qWait(100);
        // QImage::save() does not create directories, so the folder has to exist first.
        QDir().mkpath(porlu::test::outputPath(QStringLiteral("renders")));
        // Dark at 1280 gives "dark_1280", and so the file seller_home_dark_1280.png.
        const QString variant = u"%1_%2"_qs.arg(dark ? u"dark"_qs : u"light"_qs).arg(width);
        QImage image = m_h.view->grab().toImage();
        // The grab is in device pixels: at a ratio of 2, a view 700 wide gives an image of 1400,
        // and 1400 / 2 is 700 again.
        QCOMPARE(image.width() / image.devicePixelRatio(), width);
        QVERIFY(image.save(porlu::test::outputPath(QStringLiteral("renders/seller_home_%1.png")).arg(variant)));
        QCOMPARE(kitIsDark(m_h.dashboard()), dark);

        QVERIFY(m_h.rest());
        openRoute(m_h.router(), SellerGuidelinesRoute());
        QTRY_VERIFY(qobject_cast<SellerGuidelinesPage *>(m_h.view->currentPage()));
        QTest::qWait(50);
        image = m_h.view->grab().toImage();
        QVERIFY(image.save(porlu::test::outputPath(QStringLiteral("renders/seller_guidelines_%1.png")).arg(variant)));
        // The theme outlives the row, so light is put back at the end.
        qApp->setPalette(AppTheme::lightTheme().palette());
        porlu::core::applyAppTheme(AppTheme::lightTheme());
    }
};

// The macro creates the QApplication that widgets and qApp need. As the Q_OBJECT class is declared
// in a .cpp file, its moc output is included below it.
QTEST_MAIN(SellerHomePageTest)
#include "tst_seller_home_page.moc"
