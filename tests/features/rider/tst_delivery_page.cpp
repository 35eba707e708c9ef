// The rider workspace through the router: the first tab from the "tab" query, the sidebar with its three
// actions on a wide window and the bottom bar on a narrow one, the actions' pages and the profile tab.
#include "rider_test_support.h"

#include "features/rider/presentation/delivery_page.h"
#include "features/rider/presentation/delivery_page_earnings_tab.h"
#include "features/rider/presentation/delivery_page_home_tab.h"
#include "features/rider/presentation/delivery_page_orders_tab.h"

#include "app_localizations.h"
#include "core/router/router_view.h"
#include "core/ui_kit/base_scaffold.h"

#include <QToolButton>

using namespace porlu::core;
using namespace porlu::features::rider;
using porlu::test::runTask;

// Each test sends a RouterView to a /delivery path and then inspects the page the router put up.
// openPath builds the view and waits until shell() finds a DeliveryPage, so a test may dereference
// shell() only after openPath has succeeded. The harness is initialised once but started and
// stopped around every row, and the view has to be gone before the harness stops.
class DeliveryPageTest : public QObject
{
    Q_OBJECT

    porlu::test::RiderHarness m_h;
    // Built anew by openPath on the harness's router. It is declared after m_h, so it is also
    // destroyed before it.
    std::unique_ptr<RouterView> m_view;

    // Reports failure as a bool because a QVERIFY in here would leave only this helper; callers
    // wrap the call in QVERIFY. The default width of 1200 is well inside the wide layout.
    bool openPath(const QString &path, int width = 1200)
    {
        m_view = std::make_unique<RouterView>(m_h.router());
        m_view->resize(width, 860);
        m_view->show();
        if (!QTest::qWaitForWindowExposed(m_view.get()))
            return false;
        // The chain fixes the order: the navigation must report ok, then the page must appear, and
        // only then is the guard clock touched.
        return runTask(m_h.router().replacePath(path)).ok() && porlu::test::waitFor([this] { return shell(); })
               && m_h.auth.guardClock.passTheLoopWindow();
    }

    // Null without a view or while the current page is of another type, which lets openPath poll
    // it during navigation.
    DeliveryPage *shell() const { return m_view ? qobject_cast<DeliveryPage *>(m_view->currentPage()) : nullptr; }
    QWidget *shownTab() const { return shell() ? shell()->tabPage(shell()->selectedIndex()) : nullptr; }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_h.initialise()); }
    void init() { QVERIFY(m_h.start()); }
    void cleanup()
    {
        // The view was built on the harness's router, so it goes first.
        m_view.reset();
        m_h.stop();
    }

    void theFirstTabComesFromTheQuery_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("page");
        QTest::newRow("no query") << u"/delivery"_qs << 0 << u"deliveryPageHomeTab"_qs;
        QTest::newRow("home") << u"/delivery?tab=home"_qs << 0 << u"deliveryPageHomeTab"_qs;
        // A tab name the page does not know selects index 0, just as a path without a query does.
        QTest::newRow("something else") << u"/delivery?tab=wallet"_qs << 0 << u"deliveryPageHomeTab"_qs;
        QTest::newRow("orders") << u"/delivery?tab=orders"_qs << 1 << u"deliveryPageOrdersTab"_qs;
        QTest::newRow("earnings") << u"/delivery?tab=earnings"_qs << 2 << u"deliveryPageEarningsTab"_qs;
        QTest::newRow("profile") << u"/delivery?tab=profile"_qs << 3 << u"deliveryPageProfileTab"_qs;
    }
    void theFirstTabComesFromTheQuery()
    {
        QFETCH(QString, path);
        QFETCH(int, index);
        QFETCH(QString, page);
        QVERIFY(openPath(path));
        QCOMPARE(shell()->selectedIndex(), index);
        // The index is right at once, but the tab's widget is polled for, since it may be there
        // only later.
        QTRY_VERIFY(shownTab());
        QCOMPARE(shownTab()->objectName(), page);
    }

    void wideShowsTheActionsAndNarrowTheBottomBar_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        // The two rows stand on either side of the switch: 768 is still narrow, 769 is already
        // wide.
        QTest::newRow("769") << 769 << true;
        QTest::newRow("768") << 768 << false;
    }
    void wideShowsTheActionsAndNarrowTheBottomBar()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        QVERIFY(openPath(u"/delivery"_qs, width));
        BaseScaffold *frame = shell()->scaffold();
        // Waits for the frame to settle on a layout; the visibility checks below would otherwise
        // depend on timing. An empty optional counts as a mismatch.
        QTRY_COMPARE(frame->lastLayout(), std::optional<bool>(wide));
        const auto &l = porlu::l10n::catalogue();
        const QList<BaseScaffoldSecondaryAction> actions = shell()->secondaryActions();
        QStringList labels;
        for (const BaseScaffoldSecondaryAction &action : actions)
            labels << action.label;
        // Order matters here, and the list is the same at both widths: only the visibility of the
        // buttons changes.
        QCOMPARE(labels, (QStringList{l.orderHistory(), l.messageCenter(), l.personalSettings()}));
        for (const QString &label : labels) {
            auto *button = frame->findChild<QToolButton *>(u"secondaryAction_"_qs + label);
            // The button must exist in the narrow layout too, where it is merely hidden.
            QVERIFY2(button, qPrintable(label));
            QCOMPARE(button->isVisible(), wide);
        }
        QCOMPARE(frame->findChild<QWidget *>(u"secondaryGroup_"_qs + l.deliveryWorkGroup())->isVisible(), wide);
        QCOMPARE(frame->findChild<QWidget *>(u"secondaryGroup_"_qs + l.accountGroup())->isVisible(), wide);
        QCOMPARE(frame->findChild<QWidget *>(u"baseScaffoldSidebar"_qs)->isVisible(), wide);
        QCOMPARE(frame->findChild<QWidget *>(u"baseScaffoldNavigationBar"_qs)->isVisible(), !wide);
    }

    void eachActionOpensItsRoute_data()
    {
        const auto &l = porlu::l10n::catalogue();
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("route");
        // The label doubles as the end of the button's object name, so it is taken from the
        // catalogue rather than written out.
        QTest::newRow("history") << l.orderHistory() << HistoryOrdersRoute::path.toString();
        QTest::newRow("messages") << l.messageCenter() << MessageCenterRoute::path.toString();
        QTest::newRow("settings") << l.personalSettings() << EditProfileRoute::path.toString();
    }
    void eachActionOpensItsRoute()
    {
        QFETCH(QString, label);
        QFETCH(QString, route);
        QVERIFY(openPath(u"/delivery"_qs));
        auto *button = shell()->scaffold()->findChild<QToolButton *>(u"secondaryAction_"_qs + label);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        // Looks at the top entry of the router's stack, and polls because the click may return
        // before the navigation is done.
        QTRY_COMPARE(m_h.router().stack().last().data.path, route);
    }
};

QTEST_MAIN(DeliveryPageTest)
#include "tst_delivery_page.moc"
