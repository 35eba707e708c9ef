// The rider's home and orders tabs sharing the workspace's one order-taking state against the fake server: a
// change made on one tab shows on the other without a refresh, and the home keeps its placeholders until the
// rider's status has answered, whichever answer comes first.
#include "api_barrier.h"
#include "rider_test_support.h"

#include "features/rider/presentation/delivery_page_home_tab.h"
#include "features/rider/presentation/delivery_page_orders_tab.h"
#include "features/rider/presentation/widgets/delivery_widgets.h"
#include "features/rider/services/rider_work_state.h"

#include <QPushButton>
#include <QScrollArea>

using namespace porlu::core;
using namespace porlu::features::rider;
using porlu::test::offerJson;
using porlu::test::offersJson;
using porlu::test::riderJson;
using porlu::test::riderReply;

namespace {

// Sent with HTTP 400 as the answer to the order list while order-taking is off, so the tabs have
// to read this code from an error reply.
const QByteArray kWorkStateDisabledAnswer = R"({"code":"DELIVERYER_DISABLED","message":"Deliveryer is disabled"})";

// Looked up again on each call, so the caller gets the widget the scroll area holds at that
// moment. A missing tab or scroll area gives null, which lets a polling check simply try again.
QWidget *workStateContent(QWidget *tab, const QString &scroll)
{
    auto *area = tab ? tab->findChild<QScrollArea *>(scroll) : nullptr;
    return area ? area->widget() : nullptr;
}

// Matches the visible text exactly and returns the first hit, so it depends on the English
// strings. A null root gives null.
QPushButton *workStateButton(QWidget *root, const QString &text)
{
    if (!root)
        return nullptr;
    for (QPushButton *button : root->findChildren<QPushButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

// The widget must not be null, because its rectangle is read to find the centre.
void workStateTap(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

} // namespace

// Both tabs are built on one RiderWorkState that init() makes anew for each test, so a switch made
// in one test does not carry into the next.
class RiderWorkStateTest : public QObject
{
    Q_OBJECT

    porlu::test::RiderHarness m_h;
    std::shared_ptr<RiderWorkState> m_state;
    std::unique_ptr<DeliveryPageHomeTab> m_home;
    std::unique_ptr<DeliveryPageOrdersTab> m_orders;

    // Changes only a copy of the harness services. Both tabs must be built from this, or they
    // would not hold the same state object and a change on one could not reach the other.
    RiderTabServices shared()
    {
        RiderTabServices services = m_h.services();
        services.workState = m_state;
        return services;
    }

    // The replies have to be registered before this call. It waits for the orders list to leave
    // loading rather than to become ready, because with order-taking off the list is answered by
    // an error and does not have to end as ready.
    bool openBoth()
    {
        m_home = std::make_unique<DeliveryPageHomeTab>(shared());
        m_home->resize(1000, 800);
        m_home->show();
        m_orders = std::make_unique<DeliveryPageOrdersTab>(shared());
        m_orders->resize(900, 800);
        m_orders->show();
        return QTest::qWaitForWindowExposed(m_home.get()) && QTest::qWaitForWindowExposed(m_orders.get())
               && porlu::test::waitFor([this] {
                      return !m_home->isLoading() && m_orders->listState().status() != DeliveryOrderListStatus::loading;
                  });
    }

    QWidget *ordersContent() const { return workStateContent(m_orders.get(), u"deliveryOrdersScroll"_qs); }
    QWidget *homeContent() const { return workStateContent(m_home.get(), u"deliveryHomeScroll"_qs); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_h.initialise()); }
    void init()
    {
        QVERIFY(m_h.start());
        m_state = std::make_shared<RiderWorkState>();
    }
    void cleanup()
    {
        // A test that fails halfway may leave a reply held, so it is let go first. The tabs then
        // go before the test's own reference to the state and before the server they talk to.
        m_h.server.releaseHeldReplies();
        m_home.reset();
        m_orders.reset();
        m_state.reset();
        m_h.stop();
    }

    void switchedOffOnTheHomeTheOrdersTabShowsThePanel()
    {
        m_h.server.onJson("GET", "/delivery/available-orders", offersJson({offerJson("SO1")}));
        QVERIFY(openBoth());
        QCOMPARE(m_orders->pendingCount(), 1);
        // Shows that the accept button was there, which gives its absence further down a meaning.
        QVERIFY(ordersContent()->findChild<QPushButton *>(u"deliveryOrderCardAccept"_qs));
        // Off on the server from now on, as the sandbox and the real server are.
        m_h.server.on("POST", "/delivery/update/status", riderReply(riderJson(false)));
        // The later reads have to agree with the reply to the switch; were the status still
        // answered as on, a fresh read would turn the home back.
        m_h.server.onJson("GET", "/delivery/status", riderJson(false));
        m_h.server.on("GET", "/delivery/available-orders", riderReply(kWorkStateDisabledAnswer, 400));
        // The count at the end is to cover only what follows the switch, not the reads made on
        // opening.
        m_h.server.clearRequests();
        workStateTap(homeContent()->findChild<DeliveryWorkingSwitch *>(u"deliveryWorkingSwitch"_qs));
        QTRY_COMPARE(porlu::test::riderToast(m_home.get()), u"Paused accepting orders"_qs);
        // The content is fetched anew in each round, since the panel may come in a new widget.
        QTRY_VERIFY(ordersContent() && ordersContent()->findChild<QWidget *>(u"deliveryWorkingDisabledPanel"_qs));
        QVERIFY(!ordersContent()->findChild<QPushButton *>(u"deliveryOrderCardAccept"_qs));
        // Compared as an optional, so a state that holds no value fails here just as true does.
        QCOMPARE(m_state->working(), std::optional<bool>(false));
        // Crossed before counting, so that a surplus request still on its way is counted too.
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        // The orders tab read its list once for the change; the home once after its own switch.
        QCOMPARE(m_h.requests("/api/delivery/status").size(), 1);
    }

    void switchedOnOnTheOrdersTabTheHomeSaysSo()
    {
        m_h.server.onJson("GET", "/delivery/status", riderJson(false));
        m_h.server.on("GET", "/delivery/available-orders", riderReply(kWorkStateDisabledAnswer, 400));
        QVERIFY(openBoth());
        QVERIFY(!m_home->isWorking());
        QCOMPARE(porlu::test::riderLabel(homeContent(), u"deliveryWorkingStatusTitle"_qs),
                 u"Order-taking is currently off"_qs);
        m_h.server.on("POST", "/delivery/update/status", riderReply(riderJson(true)));
        m_h.server.onJson("GET", "/delivery/status", riderJson(true));
        m_h.server.onJson("GET", "/delivery/available-orders", offersJson({offerJson("SO1")}));
        QPushButton *enable = workStateButton(ordersContent(), u"Start accepting orders"_qs);
        // Checked before the tap, which reads the button's geometry.
        QVERIFY(enable);
        workStateTap(enable);
        QTRY_COMPARE(porlu::test::riderToast(m_orders.get()), u"Order-taking has been enabled"_qs);
        // No pull to refresh: the home follows the change and reads its figures again.
        QTRY_VERIFY(m_home->isWorking() && m_home->availableOrderCount() == 1);
        QTRY_COMPARE(porlu::test::riderLabel(homeContent(), u"deliveryWorkingStatusTitle"_qs), u"Accepting Orders"_qs);
        // Requests were not cleared here, so the read made on opening counts as well; the second
        // is the one that follows the change.
        QVERIFY(m_h.requests("/api/delivery/status").size() >= 2);
    }

    // The last argument of the reply holds it back until releaseHeldReplies(). openBoth() cannot
    // be used, as it waits for the home to finish loading, which it must not do while the status
    // is held.
    void theHomeWaitsForTheStatusWhenTheOrdersAnswerFirst()
    {
        m_h.server.on("GET", "/delivery/status", riderReply(riderJson(true), 200, true));
        m_home = std::make_unique<DeliveryPageHomeTab>(shared());
        m_home->resize(1000, 800);
        m_home->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_home.get()));
        // Seeing the request is not enough, since its answer may still be under way; the barrier
        // after it covers that.
        QVERIFY(porlu::test::waitFor([this] { return !m_h.requests("/api/delivery/available-orders").isEmpty(); }));
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        // The offers and the figures have answered, the status has not: still the placeholders, never "off".
        QVERIFY(m_home->isLoading());
        // findChild() looks only at descendants, so the case where the placeholder is itself the
        // scroll area's widget needs the comparison by name.
        QVERIFY(homeContent()->findChild<QWidget *>(u"deliveryHomeSkeleton"_qs)
                || homeContent()->objectName() == u"deliveryHomeSkeleton"_qs);
        QVERIFY(!homeContent()->findChild<QLabel *>(u"deliveryWorkingStatusTitle"_qs));
        m_h.server.releaseHeldReplies();
        QTRY_VERIFY(!m_home->isLoading());
        QVERIFY(m_home->isWorking());
        QCOMPARE(porlu::test::riderLabel(homeContent(), u"deliveryWorkingStatusTitle"_qs), u"Accepting Orders"_qs);
    }
};

QTEST_MAIN(RiderWorkStateTest)
#include "tst_rider_work_state.moc"
