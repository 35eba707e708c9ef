// The rider's journey through the real program against the sandbox marketplace running as its own process:
// the rider signs in and lands in the workspace with the sandbox's status and counts, lists the offered
// orders, switches order-taking off (the list is refused) and on again from the refusal's panel, and accepts
// an offer, which the sandbox announces: the order leaves the offers and becomes the current task.
#include "program_test_support.h"
#include "sandbox_process.h"

#include "core/router/app_router.h"
#include "core/services/sse/sse_connection_monitoring.h"
#include "core/services/sse/sse_service.h"
#include "core/ui_kit/app_toast.h"
#include "core/ui_kit/base_scaffold.h"
#include "core/ui_kit/refresh_indicator.h"
#include "features/auth/presentation/login_page.h"
#include "features/rider/presentation/delivery_page.h"
#include "features/rider/presentation/delivery_page_home_tab.h"
#include "features/rider/presentation/delivery_page_orders_tab.h"
#include "features/rider/presentation/widgets/delivery_order_card.h"
#include "features/rider/presentation/widgets/delivery_widgets.h"

#include "localizations_scope.h"
#include "porlu/config/app_settings.h"

#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollArea>
#include <QTest>

using namespace porlu::core;
using namespace porlu::features::rider;
using porlu::test::SandboxProcess;

class EndToEndRiderJourneyTest : public QObject
{
    Q_OBJECT

    SandboxProcess m_sandbox;
    QString m_password;
    porlu::test::RunningProgram m_program;

    QWidget *page() const { return m_program.currentPage(); }

    template<class Page>
    Page *shown() const
    {
        QWidget *current = page();
        if (!current)
            return nullptr;
        if (auto *direct = qobject_cast<Page *>(current))
            return direct;
        return current->findChild<Page *>();
    }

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

    static void click(QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

    static QString toastText(QWidget *context)
    {
        AppToastWidget *toast = context ? AppToast::current(context) : nullptr;
        return toast ? toast->message() : QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(qEnvironmentVariableIsSet("PORLU_SANDBOX_SERVER"),
                 "PORLU_SANDBOX_SERVER names the sandbox server program (CTest sets it)");
        m_password = u"e2e-"_qs + QString::number(QRandomGenerator::system()->generate64(), 36);
        QVERIFY2(m_sandbox.start(m_password, 0), qPrintable(m_sandbox.tail()));
        porlu::config::AppSettings::setApiBaseUrl(QStringLiteral("http://127.0.0.1:%1/api").arg(m_sandbox.port()));
        porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
        porlu::test::useProgramTestTimings();
        porlu::test::MessageCapture::install();
        QVERIFY(m_program.start());
        ServiceLocator::instance().get<SseInitializationCoordinator>().setWaits(30, 30);
        SseTiming timing;
        timing.reconnectBaseMs = 50;
        timing.retryDelayUnitMs = 50;
        ServiceLocator::instance().get<SseService>().setTiming(timing);
    }

    void cleanupTestCase()
    {
        porlu::test::MessageCapture::uninstall();
        m_program.stop();
        m_sandbox.stop();
    }

    void riderSwitchesOrderTakingAndAcceptsAnOrder()
    {
        const auto &l = porlu::l10n::catalogue();
        auto &router = ServiceLocator::instance().get<AppRouter>();
        QTRY_VERIFY(qobject_cast<porlu::features::auth::LoginPage *>(page()));
        QVERIFY(porlu::test::signInThroughLoginPage(page(), u"rider"_qs, m_password));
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
        const QString left = orders->listState().orders().last().orderId;

        // Order-taking switched off on the home tab: the orders tab's refresh is refused with its panel.
        shell->scaffold()->selectDestination(0);
        QTRY_VERIFY(home->isVisible());
        auto *toggle = contentOf(home, u"deliveryHomeScroll"_qs)->findChild<DeliveryWorkingSwitch *>();
        QVERIFY(toggle && toggle->isOn());
        click(toggle);
        QTRY_COMPARE_WITH_TIMEOUT(toastText(home), l.deliveryPausedAcceptingOrders(), 10000);
        QVERIFY(!home->isWorking());
        QVERIFY2(m_sandbox.printed(u"rider 1003 order-taking off"_qs), qPrintable(m_sandbox.tail()));
        shell->scaffold()->selectDestination(1);
        QTRY_VERIFY(orders->isVisible());
        orders->findChild<RefreshIndicator *>()->refresh();
        QTRY_VERIFY_WITH_TIMEOUT(
            contentOf(orders, u"deliveryOrdersScroll"_qs)->findChild<QWidget *>(u"deliveryWorkingDisabledPanel"_qs),
            10000);
        QCOMPARE(orders->listState().status(), DeliveryOrderListStatus::failure);

        // Switched on from the panel, the list comes back.
        QPushButton *enable = nullptr;
        QTRY_VERIFY(
            (enable = buttonNamed(contentOf(orders, u"deliveryOrdersScroll"_qs), l.deliveryStartAcceptingOrders())));
        click(enable);
        QTRY_COMPARE_WITH_TIMEOUT(toastText(orders), l.deliveryAcceptingEnabled(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(orders->listState().status() == DeliveryOrderListStatus::ready, 10000);
        QCOMPARE(orders->listState().orders().size(), qsizetype(2));

        // Accepted: the sandbox announces it, the tabs reload, the order leaves the offers and is the task.
        auto *card = contentOf(orders, u"deliveryOrdersScroll"_qs)
                         ->findChild<DeliveryOrderCard *>(u"deliveryOrderCard_"_qs + taken);
        QVERIFY(card);
        QPushButton *accept = card->findChild<QPushButton *>(u"deliveryOrderCardAccept"_qs);
        QVERIFY(accept && accept->isVisible());
        click(accept);
        QTRY_COMPARE_WITH_TIMEOUT(toastText(orders), l.acceptOrderSuccess(), 10000);
        QVERIFY2(m_sandbox.printed(u"accepted by rider 1003"_qs), qPrintable(m_sandbox.tail()));
        QTRY_VERIFY_WITH_TIMEOUT(orders->listState().status() == DeliveryOrderListStatus::ready
                                     && orders->listState().orders().size() == 1,
                                 10000);
        QCOMPARE(orders->listState().orders().first().orderId, left);
        // The home tab reloaded on the announcement: the accepted order is the current task.
        QTRY_VERIFY_WITH_TIMEOUT(home->loadsStarted() >= 2 && home->availableOrderCount() == 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(
            contentOf(home, u"deliveryHomeScroll"_qs)->findChild<QLabel *>(u"deliveryCurrentTaskRowText"_qs)->text(),
            l.currentOrder(taken), 10000);
        QCOMPARE(router.stack().size(), 1);
        for (const QString &message : std::as_const(porlu::test::MessageCapture::messages()))
            QVERIFY2(!message.contains(u"Uncaught error"_qs), qPrintable(message));
    }
};

QTEST_MAIN(EndToEndRiderJourneyTest)
#include "tst_e2e_rider_journey.moc"
