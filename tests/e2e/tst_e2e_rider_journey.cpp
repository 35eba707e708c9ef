// The rider's journey through the real program against the sandbox marketplace running as its own process:
// the rider signs in and lands in the workspace with the sandbox's status and counts, lists the offered
// orders, switches order-taking off (the list is refused) and on again from the refusal's panel, and accepts
// an offer, which the sandbox announces: the order leaves the offers and becomes the current task.
#include "journey_fixture.h"
#include "toast_test_support.h"

#include "core/router/app_router.h"
#include "core/router/routes.h"
#include "core/ui_kit/app_text_field.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/base_scaffold.h"
#include "core/ui_kit/refresh_indicator.h"
#include "core/widgets/tile_map_widget.h"
#include "features/rider/presentation/delivery_order_detail_page.h"
#include "features/rider/presentation/delivery_page.h"
#include "features/rider/presentation/delivery_page_home_tab.h"
#include "features/rider/presentation/delivery_page_orders_tab.h"
#include "features/rider/presentation/delivery_status_update_dialog.h"
#include "features/rider/presentation/history_orders_page.h"
#include "features/rider/presentation/widgets/delivery_order_card.h"
#include "features/rider/presentation/widgets/delivery_widgets.h"
#include "features/rider/presentation/widgets/simple_delivery_map.h"
#include "porlu/config/service_settings.h"

#include "localizations_scope.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

using namespace porlu::core;
using namespace porlu::features::rider;

class EndToEndRiderJourneyTest
    : public QObject
    , porlu::test::JourneyFixture
{
    Q_OBJECT

    QString m_taken; // the order the rider accepted

    static QWidget *contentOf(QWidget *tab, const QString &scroll)
    {
        auto *area = tab ? tab->findChild<QScrollArea *>(scroll) : nullptr;
        return area ? area->widget() : nullptr;
    }

    static QPushButton *buttonNamed(QWidget *root, const QString &text)
    {
        if (!root)
            return nullptr;
        for (QPushButton *button : root->findChildren<QPushButton *>()) {
            if (button->text() == text && button->isVisible())
                return button;
        }
        return nullptr;
    }

private Q_SLOTS:
    void init() { beginStep(); }
    void cleanup() { endStep(); }

    void initTestCase()
    {
        // Map tiles kept by an earlier run whose sandbox had the same port would be shown without a request.
        QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + u"/map-tiles"_qs).removeRecursively();
        startJourney();
    }

    void cleanupTestCase() { stopJourney(); }

    void riderSwitchesOrderTakingAndAcceptsAnOrder()
    {
        const auto &l = porlu::l10n::catalogue();
        auto &router = ServiceLocator::instance().get<AppRouter>();
        signInOnThePage(u"rider"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(porlu::test::currentPath(), u"/delivery"_qs, 10000);
        DeliveryPage *shell = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((shell = shown<DeliveryPage>()) && shell->isVisible(), 10000);
        QCOMPARE(shell->selectedIndex(), 0);

        // The home tab shows the sandbox's rider: taking orders, no task yet, two offers and one delivery today.
        DeliveryPageHomeTab *home = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((home = shell->findChild<DeliveryPageHomeTab *>()) && !home->isLoading()
                                     && home->availableOrderCount() == 2 && home->stats(),
                                 10000);
        QVERIFY(home->isWorking());
        QVERIFY2(m_sandbox.printed(u"GET /api/delivery/status -> 200"_qs), qPrintable(m_sandbox.tail()));
        QCOMPARE(home->stats()->completedOrders, std::optional<qint64>(1));
        QCOMPARE(home->stats()->todayEarnings, std::optional<double>(42.5));
        QWidget *homeContent = contentOf(home, u"deliveryHomeScroll"_qs);
        QCOMPARE(homeContent->findChild<QLabel *>(u"deliveryCurrentTaskRowTitle"_qs)->text(),
                 l.deliveryWaitingNearbyOrders());

        // The orders tab lists the offers.
        shell->scaffold()->selectDestination(1);
        DeliveryPageOrdersTab *orders = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((orders = shell->findChild<DeliveryPageOrdersTab *>()) && orders->isVisible()
                                     && orders->listState().status() == DeliveryOrderListStatus::ready,
                                 10000);
        QCOMPARE(orders->listState().orders().size(), qsizetype(2));
        QCOMPARE(orders->pendingCount(), 2);
        const QString taken = orders->listState().orders().first().orderId;
        m_taken = taken;
        const QString left = orders->listState().orders().last().orderId;

        // Order-taking switched off on the home tab: the orders tab follows without being refreshed, showing
        // the refusal's panel and no offer to accept.
        QVERIFY(selectDestination(shell->scaffold(), 0));
        QTRY_VERIFY(home->isVisible());
        auto *toggle = contentOf(home, u"deliveryHomeScroll"_qs)->findChild<DeliveryWorkingSwitch *>();
        QVERIFY(toggle && toggle->isOn());
        click(toggle);
        QTRY_COMPARE_WITH_TIMEOUT(porlu::test::toastShown(home), l.deliveryPausedAcceptingOrders(), 10000);
        QVERIFY(!home->isWorking());
        QVERIFY2(m_sandbox.printed(u"rider 1003 order-taking off"_qs), qPrintable(m_sandbox.tail()));
        // Off duty the home offers nothing: its count follows the switch.
        QTRY_COMPARE_WITH_TIMEOUT(home->availableOrderCount(), 0, 10000);
        QVERIFY(selectDestination(shell->scaffold(), 1));
        QTRY_VERIFY(orders->isVisible());
        QTRY_VERIFY2_WITH_TIMEOUT(
            contentOf(orders, u"deliveryOrdersScroll"_qs)->findChild<QWidget *>(u"deliveryWorkingDisabledPanel"_qs),
            "the orders tab still shows the offers after order-taking was switched off on the home tab", 10000);
        QCOMPARE(orders->listState().status(), DeliveryOrderListStatus::failure);
        QVERIFY(
            !contentOf(orders, u"deliveryOrdersScroll"_qs)->findChild<QPushButton *>(u"deliveryOrderCardAccept"_qs));

        // Switched on from the panel, the list comes back, and the home tab says so without being refreshed.
        QPushButton *enable = nullptr;
        QTRY_VERIFY(
            (enable = buttonNamed(contentOf(orders, u"deliveryOrdersScroll"_qs), l.deliveryStartAcceptingOrders())));
        click(enable);
        QTRY_COMPARE_WITH_TIMEOUT(porlu::test::toastShown(orders), l.deliveryAcceptingEnabled(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(orders->listState().status() == DeliveryOrderListStatus::ready, 10000);
        QCOMPARE(orders->listState().orders().size(), qsizetype(2));
        QVERIFY(selectDestination(shell->scaffold(), 0));
        QTRY_VERIFY2_WITH_TIMEOUT(home->isWorking() && home->availableOrderCount() == 2,
                                  "the home tab still says order-taking is off after it was switched on on the "
                                  "orders tab",
                                  10000);
        QTRY_COMPARE(
            contentOf(home, u"deliveryHomeScroll"_qs)->findChild<QLabel *>(u"deliveryWorkingStatusTitle"_qs)->text(),
            l.acceptingOrders());
        QVERIFY(selectDestination(shell->scaffold(), 1));
        QTRY_VERIFY(orders->isVisible());

        // Accepted: the sandbox announces it, the tabs reload, the order leaves the offers and is the task.
        auto *card = contentOf(orders, u"deliveryOrdersScroll"_qs)
                         ->findChild<DeliveryOrderCard *>(u"deliveryOrderCard_"_qs + taken);
        QVERIFY(card);
        QPushButton *accept = card->findChild<QPushButton *>(u"deliveryOrderCardAccept"_qs);
        QVERIFY(accept && accept->isVisible());
        click(accept);
        QTRY_COMPARE_WITH_TIMEOUT(porlu::test::toastShown(orders), l.acceptOrderSuccess(), 10000);
        QVERIFY2(m_sandbox.printed(u"accepted by rider 1003"_qs), qPrintable(m_sandbox.tail()));
        // The other offer stays open; the accepted one is counted in progress.
        QTRY_VERIFY_WITH_TIMEOUT(orders->listState().status() == DeliveryOrderListStatus::ready
                                     && orders->pendingCount() == 1 && orders->inProgressCount() == 1,
                                 10000);
        QCOMPARE(orders->listState().orders().first().orderId, left);
        QCOMPARE(contentOf(orders, u"deliveryOrdersScroll"_qs)
                     ->findChild<QWidget *>(u"deliveryOrdersInProgressMetric"_qs)
                     ->findChild<QLabel *>(u"deliveryOrdersInProgressMetricValue"_qs)
                     ->text(),
                 u"1"_qs);
        // The home tab reloaded on the announcement: the accepted order is the current task.
        QTRY_VERIFY_WITH_TIMEOUT(home->loadsStarted() >= 2 && home->availableOrderCount() == 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(
            contentOf(home, u"deliveryHomeScroll"_qs)->findChild<QLabel *>(u"deliveryCurrentTaskRowText"_qs)->text(),
            l.currentOrder(taken), 10000);
        QCOMPARE(router.stack().size(), 1);
        QVERIFY2(uncaughtErrors().isEmpty(), qPrintable(uncaughtErrors()));
    }

    // ---- the accepted order reported under way and delivered, then found in the history ----

    // The code the sandbox printed for the order when it was accepted.
    QString verificationCodeOf(const QString &orderId) const
    {
        const QRegularExpression line(u"verification code of order "_qs + QRegularExpression::escape(orderId)
                                      + u": (\\d+)"_qs);
        const QRegularExpressionMatch match = line.match(m_sandbox.output());
        return match.hasMatch() ? match.captured(1) : QString();
    }

    // Reports the order's next step through the dialog and waits for the reload with the new status.
    bool reportWithCode(DeliveryOrderDetailPage *detail, const QString &code)
    {
        auto *report = detail->content()->findChild<QPushButton *>(u"deliveryOrderDetailReportButton"_qs);
        if (!report)
            return false;
        click(report);
        DeliveryStatusUpdateDialog *dialog = nullptr;
        if (!porlu::test::waitFor(
                [&] { return (dialog = detail->findChild<DeliveryStatusUpdateDialog *>()) != nullptr; }))
            return false;
        QTest::keyClicks(dialog->verifyCodeField()->lineEdit(), code);
        click(dialog->confirmButton());
        return porlu::test::waitFor(
            [&] { return porlu::test::toastShown(detail) == porlu::l10n::catalogue().deliveryOrderStatusUpdated(); },
            10000);
    }

    void riderReportsADeliveryAndFindsItInTheHistory()
    {
        const auto &l = porlu::l10n::catalogue();
        QVERIFY2(!m_taken.isEmpty(), "the rider accepted an order in the step before");
        porlu::config::ServiceSettings::setMapTileUrl(sandboxOrigin() + u"/tiles/{z}/{x}/{y}.png"_qs);
        const QString code = verificationCodeOf(m_taken);
        QVERIFY2(!code.isEmpty(), qPrintable(m_sandbox.tail()));

        // The current task's button on the home tab opens the order's detail.
        DeliveryPage *shell = shown<DeliveryPage>();
        QVERIFY(shell);
        shell->scaffold()->selectDestination(0);
        auto *home = shell->findChild<DeliveryPageHomeTab *>();
        QTRY_VERIFY(home && home->isVisible() && !home->isLoading());
        QWidget *task = contentOf(home, u"deliveryHomeScroll"_qs)->findChild<QWidget *>(u"deliveryCurrentTaskRow"_qs);
        QVERIFY(task);
        QPushButton *view = buttonNamed(task, l.view());
        QVERIFY(view);
        QVERIFY(m_program.guardClock.letTheGuardRest());
        click(view);
        DeliveryOrderDetailPage *detail = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            (detail = shown<DeliveryOrderDetailPage>()) && !detail->isLoading() && detail->deliveryDetail(), 10000);
        QCOMPARE(porlu::test::currentPath(), u"/delivery/orders/"_qs + m_taken);
        QCOMPARE(detail->deliveryDetail()->status.value(), porlu::api::DeliveryDetailStatusEnum::PICKING_UP);
        QVERIFY2(m_sandbox.printed(u"POST /api/orders/deliveryer/"_qs + m_taken + u" -> 200"_qs),
                 qPrintable(m_sandbox.tail()));

        // No position source here: the default position, said to be the default, and the map on the sandbox's
        // tiles from it to the pickup.
        QTRY_VERIFY_WITH_TIMEOUT(detail->currentLocation(), 20000);
        QVERIFY(isDefaultDeliveryPosition(*detail->currentLocation()));
        SimpleDeliveryMap *map = detail->deliveryMap();
        QVERIFY(map && map->canDrawMap());
        TileMapWidget *tiles = map->map();
        QTRY_VERIFY_WITH_TIMEOUT(!tiles->visibleTiles().isEmpty() && tiles->hasTile(tiles->visibleTiles().first()),
                                 15000);
        QVERIFY2(m_sandbox.printed(u"GET /tiles/"_qs), qPrintable(m_sandbox.tail()));
        click(map->infoButton());
        QTRY_VERIFY(detail->locationDialog());
        QCOMPARE(detail->locationDialog()->findChild<QLabel *>(u"deliveryLocationInfoSource"_qs)->text(),
                 l.deliveryDefaultLocationHongKongCentral());
        click(detail->locationDialog()->findChild<QPushButton *>(u"deliveryLocationInfoClose"_qs));
        QTRY_VERIFY(!detail->locationDialog());

        // Under way after pickup, then delivered at the door, each with the code; each reload shows the status.
        QVERIFY(reportWithCode(detail, code));
        QVERIFY2(m_sandbox.printed(u"order "_qs + m_taken + u" reported DELIVERING"_qs), qPrintable(m_sandbox.tail()));
        QTRY_VERIFY(!detail->isLoading() && detail->deliveryDetail()
                    && detail->deliveryDetail()->status.value() == porlu::api::DeliveryDetailStatusEnum::DELIVERING);
        QCOMPARE(detail->content()->findChild<QLabel *>(u"deliveryOrderDetailStatusChip"_qs)->text(),
                 l.deliveringStatus());
        QVERIFY(reportWithCode(detail, code));
        QVERIFY2(m_sandbox.printed(u"order "_qs + m_taken + u" reported DELIVERED"_qs), qPrintable(m_sandbox.tail()));
        QTRY_VERIFY(!detail->isLoading() && detail->deliveryDetail()
                    && detail->deliveryDetail()->status.value() == porlu::api::DeliveryDetailStatusEnum::DELIVERED);
        QCOMPARE(detail->content()->findChild<QLabel *>(u"deliveryOrderDetailStatusChip"_qs)->text(),
                 l.completedOrdersCount());
        QVERIFY(!detail->content()->findChild<QPushButton *>(u"deliveryOrderDetailReportButton"_qs));
        // The verification code never reaches the program's log.
        for (const QString &message : std::as_const(porlu::test::MessageCapture::messages()))
            QVERIFY2(!message.contains(u"verifyCode\":\""_qs + code), qPrintable(message));

        // Back to the orders tab, then the history lists the delivered order first.
        QVERIFY(m_program.guardClock.letTheGuardRest());
        click(detail->findChild<QToolButton *>(u"deliveryOrderDetailBackToOrdersButton"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(porlu::test::currentPath().startsWith(u"/delivery"_qs) && shown<DeliveryPage>()
                                     && shown<DeliveryPage>()->selectedIndex() == 1,
                                 10000);
        QTRY_VERIFY(shown<DeliveryPage>() && shown<DeliveryPage>()->isVisible());
        // The workspace's own history action in its sidebar.
        DeliveryPage *workspace = shown<DeliveryPage>();
        auto *historyAction =
            workspace->scaffold()->findChild<QToolButton *>(u"secondaryAction_"_qs + l.orderHistory());
        QVERIFY(historyAction && historyAction->isVisible());
        QVERIFY(m_program.guardClock.letTheGuardRest());
        click(historyAction);
        QTRY_COMPARE_WITH_TIMEOUT(porlu::test::currentPath(), HistoryOrdersRoute::path.toString(), 10000);
        HistoryOrdersPage *history = nullptr;
        QTRY_VERIFY2_WITH_TIMEOUT((history = shown<HistoryOrdersPage>()) && !history->isLoading(),
                                  qPrintable(porlu::test::currentPath() + u' ' + m_sandbox.tail()), 10000);
        QVERIFY(!history->orders().isEmpty());
        QCOMPARE(history->orders().first().orderId, m_taken);
        QCOMPARE(history->orders().first().status.value(), porlu::api::DeliveryDetailStatusEnum::DELIVERED);
        QVERIFY(history->content()->findChild<QWidget *>(u"historyOrderCard_"_qs + m_taken));
        QVERIFY2(uncaughtErrors().isEmpty(), qPrintable(uncaughtErrors()));
    }
};

QTEST_MAIN(EndToEndRiderJourneyTest)
#include "tst_e2e_rider_journey.moc"
