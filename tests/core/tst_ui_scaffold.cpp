// The role scaffold and the app bar, offscreen.
#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"
#include "core/ui_kit/app_bar_base.h"
#include "core/ui_kit/base_scaffold.h"
#include "core/ui_kit/kit_theme.h"

#include <QApplication>
#include <QLabel>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

using namespace porlu::core;

namespace {
// Each page carries its index in its object name, which is how the tests tell which page is shown.
// The pages have no parent yet, so the caller must hand them to an owner or delete them.
QList<QWidget *> makePages(int n)
{
    QList<QWidget *> pages;
    for (int i = 0; i < n; ++i) {
        auto *page = new QLabel(u"page %1"_qs.arg(i));
        page->setObjectName(u"page%1"_qs.arg(i));
        pages.append(page);
    }
    return pages;
}
// The count is separate from that of makePages, so that a test can give the scaffold lists of
// different lengths.
QList<NavigationDestination> makeDestinations(int n)
{
    QList<NavigationDestination> list;
    for (int i = 0; i < n; ++i) {
        NavigationDestination destination;
        destination.key = u"navDestination_%1"_qs.arg(i);
        destination.icon = u"storefront_outlined"_qs;
        destination.label = u"Tab %1"_qs.arg(i);
        list.append(destination);
    }
    return list;
}
FrontstageRoleVisualStyle buyerStyle()
{
    return FrontstageRoleVisualStyle::localized(nullptr, FrontstageRole::buyer);
}
UnifiedNavigationConfig::Config roleNavigation(FrontstageRole role)
{
    // The navigation needs a widget for each tab, but these tests look only at the destinations,
    // so an empty label will do.
    const auto blank = [](UnifiedTabType) { return static_cast<QWidget *>(new QLabel); };
    switch (role) {
    case FrontstageRole::buyer: return UnifiedNavigationConfig::createUserNavigation(0, blank);
    case FrontstageRole::seller: return UnifiedNavigationConfig::createSellerNavigation(0, blank);
    // Leaves the switch for the return below, which gives the function a result on every path.
    case FrontstageRole::deliveryer: break;
    }
    return UnifiedNavigationConfig::createDeliveryNavigation(0, blank);
}
// How many pixels of the image are within a small distance of the colour.
int pixelsNear(const QImage &image, QColor colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor p = image.pixelColor(x, y);
            // The three channel differences are added up: a pixel off by 4 in each channel makes
            // 12 and still counts, one off by 5, 4 and 4 makes 13 and does not. The slack takes in
            // the slightly mixed colours of smoothed text and icons.
            if (qAbs(p.red() - colour.red()) + qAbs(p.green() - colour.green()) + qAbs(p.blue() - colour.blue()) <= 12)
                ++count;
        }
    }
    return count;
}
// Relies on the scaffold's page view being a QStackedWidget; the cast does not check it.
QWidget *shownPage(BaseScaffold &s)
{
    return static_cast<QStackedWidget *>(s.currentPageView())->currentWidget();
}
} // namespace

// Drives the scaffold through its public calls, resizes and real mouse clicks, and finds its inner
// widgets by object name, so those names are part of what the tests hold fixed. Page changes that
// the scaffold puts off are awaited with the QTRY macros, which keep the event loop running.
class TstUiScaffold : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // 768 is the last narrow width and 769 the first wide one; 400 and 1440 stand well clear of
    // the limit on either side.
    void layoutAt768And769_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        QTest::newRow("768") << 768 << false;
        QTest::newRow("769") << 769 << true;
        QTest::newRow("400") << 400 << false;
        QTest::newRow("1440") << 1440 << true;
    }
    void layoutAt768And769()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        BaseScaffold scaffold(makePages(3), makeDestinations(3), 1, buyerStyle());
        scaffold.resize(width, 700);
        scaffold.show();
        QCOMPARE(scaffold.isWide(), wide);
        auto *sidebar = scaffold.findChild<QWidget *>(u"baseScaffoldSidebar"_qs);
        auto *bar = scaffold.findChild<QWidget *>(u"baseScaffoldNavigationBar"_qs);
        // Both widgets are looked up at each width and used without a null check, so the scaffold
        // has to keep both and only hide the one that is not in use.
        QCOMPARE(sidebar->isVisible(), wide);
        QCOMPARE(bar->isVisible(), !wide);
        if (wide)
            QCOMPARE(sidebar->width(), 256);
        else
            QCOMPARE(bar->height(), 80);
        QCOMPARE(shownPage(scaffold)->objectName(), u"page1"_qs);
        // A page can reach the bar's visibility only while there is a bar, so the lookup must give
        // null in the wide layout.
        QCOMPARE(BottomNavVisibility::of(shownPage(scaffold)) != nullptr, !wide);
    }

    // Picks a tab in the wide layout, goes narrow and then wide again, and expects the same tab
    // and page each time.
    void resizingAcrossKeepsTheTab()
    {
        BaseScaffold scaffold(makePages(4), makeDestinations(4), 0, buyerStyle());
        scaffold.resize(1000, 700);
        scaffold.show();
        QTest::mouseClick(scaffold.findChild<QToolButton *>(u"baseScaffoldRailEntry_2"_qs), Qt::LeftButton);
        QCOMPARE(scaffold.selectedIndex(), 2);
        QCOMPARE(shownPage(scaffold)->objectName(), u"page2"_qs);
        scaffold.resize(768, 700);
        QVERIFY(!scaffold.isWide());
        // The selection itself carries over at once, but the page view is brought in line a little
        // later. That is why the page is checked with QTRY_COMPARE after a resize and with a plain
        // QCOMPARE after the click.
        QVERIFY(scaffold.isPageSyncPending());
        QTRY_COMPARE(shownPage(scaffold)->objectName(), u"page2"_qs);
        QVERIFY(scaffold.findChild<QToolButton *>(u"baseScaffoldBarEntry_2"_qs)->isChecked());
        scaffold.resize(769, 700);
        QTRY_COMPARE(shownPage(scaffold)->objectName(), u"page2"_qs);
        QVERIFY(scaffold.isWide());
    }

    void roleTabIconsAreBuiltIn_data()
    {
        QTest::addColumn<int>("role");
        // Passed as an int and cast back in the test, so the enum need not be known to the meta
        // type system.
        QTest::newRow("buyer") << int(FrontstageRole::buyer);
        QTest::newRow("seller") << int(FrontstageRole::seller);
        QTest::newRow("deliveryer") << int(FrontstageRole::deliveryer);
    }
    void roleTabIconsAreBuiltIn()
    {
        QFETCH(int, role);
        const auto config = roleNavigation(FrontstageRole(role));
        const QList<NavigationDestination> destinations = config.destinations();
        QVERIFY(!destinations.isEmpty());
        for (const NavigationDestination &d : destinations) {
            // The icon's name is the failure message, since a loop over several tabs would not
            // otherwise tell which one is missing.
            QVERIFY2(kitIconExists(d.icon), qPrintable(d.icon));
            QVERIFY2(kitIconExists(d.selectedIcon), qPrintable(d.selectedIcon));
        }
        QVERIFY(kitIconExists(FrontstageRoleVisualStyle::localized(nullptr, FrontstageRole(role)).icon));
        // No scaffold takes these pages over, so they have no parent and are deleted here.
        qDeleteAll(config.pages());
    }

    // As the program runs: the theme's palette and the application style sheet.
    void navigationColoursUnderTheAppliedTheme_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void navigationColoursUnderTheAppliedTheme()
    {
        QFETCH(bool, dark);
        const AppThemeData theme = dark ? AppTheme::darkTheme() : AppTheme::lightTheme();
        QApplication::setPalette(theme.palette());
        porlu::core::applyAppTheme(theme);
        // Runs on every way out, also when a failed check returns early, so the theme does not
        // leak into the tests that follow.
        const auto restore = qScopeGuard([] {
            qApp->setStyleSheet(QString());
            QApplication::setPalette(QPalette());
        });
        {
            // The inner block deletes the window and its scaffold before the guard takes the theme
            // away, so they are not restyled on their way out.
            QWidget window;
            window.resize(1000, 600);
            auto *layout = new QVBoxLayout(&window);
            layout->setContentsMargins(0, 0, 0, 0);
            auto *scaffold = new BaseScaffold(makePages(3), makeDestinations(3), 0, buyerStyle(), {}, &window);
            layout->addWidget(scaffold);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            // Selection moves away and back, so every entry is restyled more than once.
            scaffold->selectDestination(1);
            scaffold->selectDestination(0);
            // Entry 2 is idle throughout, as the selection goes from 0 to 1 and back to 0.
            auto *idle = scaffold->findChild<QToolButton *>(u"baseScaffoldRailEntry_2"_qs);
            QVERIFY(idle && !idle->isChecked());
            const QImage entry = idle->grab().toImage();
            // More than 20 pixels must be near the colour, which asks for a drawn icon or label
            // and not for a few stray pixels.
            QVERIFY2(pixelsNear(entry, theme.colorScheme.onSurfaceVariant) > 20,
                     "idle entry not in on-surface-variant");
            // The sidebar below the entries lies on the surface colour.
            auto *sidebar = scaffold->findChild<QWidget *>(u"baseScaffoldSidebar"_qs);
            const QImage side = sidebar->grab().toImage();
            // Takes one pixel from the middle column, 20 above the bottom edge. Comparing rgb
            // values avoids a mismatch between colours that are equal but stored differently.
            QCOMPARE(side.pixelColor(side.width() / 2, side.height() - 20).rgb(), theme.colorScheme.surface.rgb());
        }
    }

    // The usable tabs are those that have both a page and a destination. With 5 pages and 4
    // destinations that is 4, so index 4 comes down to 3; with either list empty the result is 0.
    void normalisation_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("destinations");
        QTest::addColumn<int>("expected");
        QTest::newRow("beyond the last") << 9 << 3 << 3 << 2;
        QTest::newRow("negative") << -4 << 3 << 3 << 0;
        QTest::newRow("no pages") << 2 << 0 << 3 << 0;
        QTest::newRow("no destinations") << 2 << 3 << 0 << 0;
        QTest::newRow("5 pages, 4 destinations") << 4 << 5 << 4 << 3;
    }
    void normalisation()
    {
        QFETCH(int, index);
        QFETCH(int, pages);
        QFETCH(int, destinations);
        QFETCH(int, expected);
        QCOMPARE(BaseScaffold::normalizeIndex(index, pages, destinations), expected);
        // The same numbers go through the constructor too, so the scaffold must also survive lists
        // that are empty or of unequal length.
        BaseScaffold scaffold(makePages(pages), makeDestinations(destinations), index, buyerStyle());
        scaffold.resize(500, 600);
        scaffold.show();
        QCOMPARE(scaffold.selectedIndex(), expected);
    }

    // The index from outside and the user's choice can disagree. Only a changed outside index
    // moves the selection; the same one given again must leave the user's tab alone.
    void shellIndexChanges()
    {
        BaseScaffold scaffold(makePages(3), makeDestinations(3), 0, buyerStyle());
        scaffold.resize(500, 600);
        scaffold.show();
        scaffold.setCurrentIndex(2); // from the route
        QCOMPARE(scaffold.selectedIndex(), 2);
        QTRY_COMPARE(shownPage(scaffold)->objectName(), u"page2"_qs);
        scaffold.selectDestination(1); // the user's choice
        scaffold.setCurrentIndex(2);   // a rebuild with the same index keeps it
        QCOMPARE(scaffold.selectedIndex(), 1);
        QVERIFY(!scaffold.isPageSyncPending()); // nothing left to move the page afterwards
        // Gives a wrongly queued page change the chance to run before the page is looked at, so
        // the check cannot pass merely by being early.
        QCoreApplication::processEvents();
        QCOMPARE(shownPage(scaffold)->objectName(), u"page1"_qs);
    }

    // Hides the bar through the handle a page gets, checks that the page grows, then brings the
    // bar back and stops the animation half way.
    void hidingTheBarFreesItsHeight()
    {
        BaseScaffold scaffold(makePages(2), makeDestinations(2), 0, buyerStyle());
        scaffold.resize(500, 600);
        scaffold.show();
        BottomNavVisibility *visibility = BottomNavVisibility::of(shownPage(scaffold));
        QVERIFY(visibility);
        // Measured with the bar in place. Once it is hidden the page must be taller by at least
        // the bar's 80 pixels.
        const int before = shownPage(scaffold)->height();
        visibility->setVisible(false);
        QTRY_COMPARE(scaffold.findChild<QWidget *>(u"bottomNavHidden"_qs) != nullptr, true);
        QTRY_VERIFY(shownPage(scaffold)->height() >= before + 80);
        // The pointer is kept because the object name changes with the state, and a later search
        // by the old name would find nothing.
        QWidget *bar = scaffold.findChild<QWidget *>(u"bottomNavHidden"_qs);
        visibility->setVisible(true);
        // Half way through, as the test moves it: coming back, not there yet.
        auto *animation = scaffold.findChild<QVariantAnimation *>(u"bottomNavAnimation"_qs);
        QCOMPARE(animation->state(), QAbstractAnimation::Running);
        // Paused so that the clock cannot move it on while the checks run, then set to exactly
        // half of its duration.
        animation->pause();
        animation->setCurrentTime(BaseScaffold::kBarAnimationMs / 2);
        QVERIFY(bar->height() > 0 && bar->height() < BaseScaffold::kBottomBarHeight + 4); // animating back
        // The name changes only when the animation has finished, so half way back the bar still
        // has the hidden one.
        QCOMPARE(bar->objectName(), u"bottomNavHidden"_qs);
        animation->resume();
        QTRY_VERIFY(scaffold.findChild<QWidget *>(u"bottomNavVisible"_qs));
        // Survives a tab change.
        scaffold.selectDestination(1);
        // The handle came from the first page, and it must still be good and still say visible
        // after the move to another tab.
        QVERIFY(visibility->visible());
    }

    void headerAndSecondaryActions()
    {
        int tapped = 0;
        // Money is listed on both sides of Support, so the result shows whether the groups are
        // gathered or simply follow the list.
        QList<BaseScaffoldSecondaryAction> actions{
            {u"share"_qs, u"Payouts"_qs, u"Money"_qs, [&] { ++tapped; }},
            {u"share"_qs, u"Help"_qs, u"Support"_qs, {}},
            {u"share"_qs, u"Invoices"_qs, u"Money"_qs, {}},
        };
        FrontstageRoleVisualStyle style = FrontstageRoleVisualStyle::localized(nullptr, FrontstageRole::seller);
        BaseScaffold scaffold(makePages(2), makeDestinations(2), 0, style, actions);
        scaffold.resize(1000, 700);
        scaffold.show();
        auto *header = scaffold.findChild<QWidget *>(u"baseScaffoldRoleHeader"_qs);
        // The title and the description are joined by a full-width comma, U+FF0C, with no space
        // after it.
        QCOMPARE(header->accessibleName(), style.title + u"\uFF0C"_qs + style.description);
        QCOMPARE(style.title, u"Seller mode"_qs);
        auto *block = scaffold.findChild<QWidget *>(u"baseScaffoldSecondaryActions"_qs);
        QStringList order;
        // QObject lists children in the order they were added, which gives the order of the
        // headings and actions. Objects that are not widgets, such as the layout, are left out.
        for (QObject *child : block->children()) {
            if (child->isWidgetType())
                order.append(child->objectName());
        }
        // A group stands where its name first appears, and its actions keep their order within it:
        // Invoices moves up behind Payouts, ahead of the Support group.
        QCOMPARE(order,
                 (QStringList{u"secondaryGroup_Money"_qs, u"secondaryAction_Payouts"_qs, u"secondaryAction_Invoices"_qs,
                              u"secondaryGroup_Support"_qs, u"secondaryAction_Help"_qs}));
        QTest::mouseClick(scaffold.findChild<QToolButton *>(u"secondaryAction_Payouts"_qs), Qt::LeftButton);
        QCOMPARE(tapped, 1);
        // Without secondary actions the block is not created at all, rather than created and
        // hidden.
        BaseScaffold plain(makePages(1), makeDestinations(1), 0, buyerStyle());
        QVERIFY(!plain.findChild<QWidget *>(u"baseScaffoldSecondaryActions"_qs));
        QCOMPARE(frontstageRoleText(FrontstageRole::deliveryer), u"FrontstageRole.deliveryer"_qs);
    }

    void appBar_data()
    {
        QTest::addColumn<QString>("titles");
        QTest::addColumn<bool>("titleWidget");
        QTest::addColumn<bool>("leading");
        QTest::addColumn<bool>("bottom");
        QTest::addColumn<int>("toolbarHeight");
        QTest::addColumn<QString>("shownTitle");
        QTest::newRow("text title") << u"Orders"_qs << false << false << false << 56 << u"Orders"_qs;
        QTest::newRow("empty text, no title") << QString() << false << false << false << 56 << QString();
        // With only a bottom widget there is nothing to put in the toolbar, so its height goes to
        // 0. The next row adds a leading widget, and that alone brings back the 56.
        QTest::newRow("bottom only") << QString() << false << false << true << 0 << QString();
        QTest::newRow("bottom and leading") << QString() << false << true << true << 56 << QString();
        QTest::newRow("widget wins") << u"Orders"_qs << true << false << false << 56 << u"custom"_qs;
    }
    void appBar()
    {
        QFETCH(QString, titles);
        QFETCH(bool, titleWidget);
        QFETCH(bool, leading);
        QFETCH(bool, bottom);
        QFETCH(int, toolbarHeight);
        QFETCH(QString, shownTitle);
        QWidget host;
        AppBarOptions options;
        // A null string leaves the option unset, which is how the rows without a title are told
        // apart from one that gives a text.
        if (!titles.isNull())
            options.titles = titles;
        if (titleWidget) {
            auto *w = new QLabel(u"custom"_qs);
            w->setObjectName(u"customTitle"_qs);
            options.titleWidget = w;
        }
        if (leading)
            options.leading = new QToolButton;
        if (bottom)
            options.bottom = new QLabel(u"tabs"_qs);
        QWidget *bar = AppBarBase::build(&host, options);
        // The maximum height is checked, not the actual one, because the bar is never shown and so
        // has not been laid out.
        QCOMPARE(bar->findChild<QWidget *>(u"appBarToolbar"_qs)->maximumHeight(), toolbarHeight);
        auto *text = bar->findChild<QLabel *>(u"appBarTitle"_qs);
        auto *custom = bar->findChild<QLabel *>(u"customTitle"_qs);
        // The custom widget is looked at first, then the text title; with neither, the string
        // stays empty, as the rows without a title expect.
        const QString shown = custom ? custom->text() : (text ? text->text() : QString());
        QCOMPARE(shown, shownTitle);
        // Only a text title gets the 16 of spacing. A custom widget gets 0, and so does a bar with
        // no title.
        QCOMPARE(bar->property("titleSpacing").toInt(), text ? 16 : 0);
        // Plain text, so that a title with markup characters in it is shown as written and not
        // interpreted.
        if (text)
            QCOMPARE(text->textFormat(), Qt::PlainText);
    }

    // Default options must give no back button. With canPop set there is one, and a single click
    // calls onBack exactly once.
    void backButtonOnlyWhenItCanPop()
    {
        QWidget host;
        QVERIFY(!AppBarBase::build(&host, {})->findChild<QToolButton *>(u"appBarBackButton"_qs));
        AppBarOptions options;
        options.canPop = true;
        int backs = 0;
        options.onBack = [&] { ++backs; };
        auto *back = AppBarBase::build(&host, options)->findChild<QToolButton *>(u"appBarBackButton"_qs);
        QVERIFY(back);
        QTest::mouseClick(back, Qt::LeftButton);
        QCOMPARE(backs, 1);
    }

    void darkAppBarIsLighterThanSurface()
    {
        QWidget host;
        QPalette p;
        // A nearly black window colour on the host alone, so the test needs no theme applied to
        // the whole application.
        p.setColor(QPalette::Window, QColor(0x10, 0x10, 0x10));
        host.setPalette(p);
        QWidget *bar = AppBarBase::build(&host, {});
        // Compared with the surface colour of the theme found for the same host and not with a
        // fixed value, so the check holds if the dark colours are changed.
        QVERIFY(bar->palette().color(QPalette::Window).lightness()
                > ThemeHelper::themeOf(&host).colorScheme.surface.lightness());
    }
};

QTEST_MAIN(TstUiScaffold)
#include "tst_ui_scaffold.moc"
