// The rider's tabs, one table: a tab closed while its answers are held takes the late answers quietly, and a
// reload that overtakes a held one is the one that shows.
#include "api_barrier.h"
#include "rider_test_support.h"

#include "features/rider/presentation/delivery_page_earnings_tab.h"
#include "features/rider/presentation/delivery_page_home_tab.h"
#include "features/rider/presentation/delivery_page_orders_tab.h"

#include "core/async/detached_task.h"

using namespace porlu::core;
using namespace porlu::features::rider;
using porlu::test::riderReply;

namespace {

// Runs the same two loading tests over three tabs that have no common interface for it. The value
// picks the tab's widget, its path, a pair of answers and the way to read the result, each through
// a switch of its own. A new tab therefore needs a case in every switch, a branch in
// reloadRiderTab and a row in rows(). The readers cast without a check, so the value and the
// widget passed to them must belong together.
enum class RiderTab {
    home,
    orders,
    earnings
};

// The tab has no parent, so the caller owns it; both tests put it into a unique_ptr at once.
QWidget *makeRiderTab(RiderTab tab, const RiderTabServices &services)
{
    switch (tab) {
    case RiderTab::home: return new DeliveryPageHomeTab(services);
    case RiderTab::orders: return new DeliveryPageOrdersTab(services);
    case RiderTab::earnings: return new DeliveryPageEarningsTab(services);
    }
    // Reached only by a value outside the enum, as each case returns.
    return nullptr;
}

// The path each tab's shown value comes from, and a reload of it.
QByteArray pathOf(RiderTab tab)
{
    switch (tab) {
    case RiderTab::home: return "/delivery/status";
    case RiderTab::orders: return "/delivery/available-orders";
    case RiderTab::earnings: return "/delivery/stats";
    }
    return {};
}

// Finds the tab's own load function from the widget's type, so it needs no RiderTab value. A
// widget of another type is left alone.
QCoro::Task<> reloadRiderTab(QWidget *tab)
{
    if (auto *home = qobject_cast<DeliveryPageHomeTab *>(tab))
        co_await home->loadData();
    else if (auto *orders = qobject_cast<DeliveryPageOrdersTab *>(tab))
        co_await orders->loadOrders();
    else if (auto *earnings = qobject_cast<DeliveryPageEarningsTab *>(tab))
        co_await earnings->loadStats();
}

// Old answer and new answer of a tab's path, and whether the tab shows the new one.
std::pair<QByteArray, QByteArray> answersOf(RiderTab tab)
{
    // The older answer comes first. Each pair differs in just what showsNewest reads: the working
    // flag, one order against two, or earnings of 1 against 9.
    switch (tab) {
    case RiderTab::home: return {porlu::test::riderJson(false), porlu::test::riderJson(true)};
    case RiderTab::orders:
        return {porlu::test::offersJson({porlu::test::offerJson("SO1")}),
                porlu::test::offersJson({porlu::test::offerJson("SO1"), porlu::test::offerJson("SO2")})};
    case RiderTab::earnings: return {porlu::test::riderStatsJson(1, 1, 0, 0), porlu::test::riderStatsJson(9, 3, 0, 0)};
    }
    return {};
}

bool showsNewest(RiderTab tab, QWidget *widget)
{
    switch (tab) {
    case RiderTab::home: return static_cast<DeliveryPageHomeTab *>(widget)->isWorking();
    case RiderTab::orders: return static_cast<DeliveryPageOrdersTab *>(widget)->listState().orders().size() == 2;
    case RiderTab::earnings: {
        // There may be no stats yet, so they are tested before use. Comparing with 9.0 is exact,
        // since whole numbers this small have no rounding.
        const auto &stats = static_cast<DeliveryPageEarningsTab *>(widget)->stats();
        return stats && stats->todayEarnings == 9.0;
    }
    }
    return false;
}

// Tells when the load a tab starts by itself is over, whatever its outcome.
bool settledTab(RiderTab tab, QWidget *widget)
{
    switch (tab) {
    case RiderTab::home: return !static_cast<DeliveryPageHomeTab *>(widget)->isLoading();
    case RiderTab::orders:
        return static_cast<DeliveryPageOrdersTab *>(widget)->listState().status() != DeliveryOrderListStatus::loading;
    case RiderTab::earnings: return !static_cast<DeliveryPageEarningsTab *>(widget)->isLoading();
    }
    return false;
}

} // namespace

// Lets the enum travel through addColumn and QFETCH. The macro has to stand at global scope, after
// the unnamed namespace.
Q_DECLARE_METATYPE(RiderTab)

class RiderPageLoadsTest : public QObject
{
    Q_OBJECT

    porlu::test::RiderHarness m_h;

    // Shared by both _data slots. It is not a slot itself, so Qt Test does not run it as a test.
    static void rows()
    {
        QTest::addColumn<RiderTab>("tab");
        QTest::newRow("home") << RiderTab::home;
        QTest::newRow("orders") << RiderTab::orders;
        QTest::newRow("earnings") << RiderTab::earnings;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_h.initialise()); }
    void init() { QVERIFY(m_h.start()); }
    void cleanup() { m_h.stop(); }

    void aTabClosedWhileItsAnswerIsHeldTakesItQuietly_data() { rows(); }
    void aTabClosedWhileItsAnswerIsHeldTakesItQuietly()
    {
        QFETCH(RiderTab, tab);
        // Registered before the tab exists, because the tab asks for its data without being told
        // to.
        m_h.server.on("GET", pathOf(tab), riderReply(answersOf(tab).second, 200, true));
        std::unique_ptr<QWidget> widget(makeRiderTab(tab, m_h.services()));
        widget->show();
        QVERIFY(m_h.server.waitForHeldReplies(1));
        // The order is the point of the test: the tab is destroyed first and the answer let go
        // afterwards. The other way round, a living tab would receive it.
        widget.reset();
        m_h.server.releaseHeldReplies();
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
    }

    void aReloadThatOvertakesAHeldOne_data() { rows(); }
    void aReloadThatOvertakesAHeldOne()
    {
        QFETCH(RiderTab, tab);
        const auto [older, newer] = answersOf(tab);
        std::unique_ptr<QWidget> widget(makeRiderTab(tab, m_h.services()));
        widget->show();
        // The tab's first load must be over before the answers are changed, or it could use up one
        // of those meant for the reloads.
        QVERIFY(porlu::test::waitFor([&] { return settledTab(tab, widget.get()); }));
        m_h.server.on("GET", pathOf(tab), riderReply(older, 200, true));
        m_h.server.enqueue("GET", pathOf(tab), riderReply(newer));
        // Started detached because this reload cannot finish until its held answer is released
        // below.
        startDetached(reloadRiderTab(widget.get()), u"test reload"_qs);
        // The first reload must have taken the older answer before the second one starts;
        // otherwise the two answers could change places.
        QVERIFY(m_h.server.waitForHeldReplies(1));
        startDetached(reloadRiderTab(widget.get()), u"test reload"_qs);
        // The newer answer must show while the older one is still held.
        QTRY_VERIFY(showsNewest(tab, widget.get()));
        m_h.server.releaseHeldReplies();
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        // Checked again once the older answer has been released. If it overwrote the newer one,
        // the orders tab, for example, would be back to one order instead of two.
        QVERIFY(showsNewest(tab, widget.get()));
    }
};

QTEST_MAIN(RiderPageLoadsTest)
#include "tst_rider_page_loads.moc"
