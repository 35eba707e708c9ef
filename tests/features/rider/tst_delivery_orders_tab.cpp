// The rider's available orders against the fake server: placeholders, then each state with its panel,
// counts and cards; accepting and its failures; switching order-taking on from the panel; the live order
// events, one reload each, and a burst of them that ends with the newest answer.
#include "api_barrier.h"
#include "rider_test_support.h"

#include "features/rider/presentation/delivery_page_orders_tab.h"
#include "features/rider/presentation/widgets/delivery_order_card.h"
#include "features/rider/presentation/widgets/delivery_widgets.h"

#include <QPushButton>
#include <QScrollArea>

using namespace porlu::core;
using namespace porlu::features::rider;
using porlu::test::offerJson;
using porlu::test::offersJson;
using porlu::test::riderReply;

namespace {

// The path as the server records it, with "/api"; the routes set up in the slots leave that prefix
// out.
const QByteArray kOffers = "/api/delivery/available-orders";

// The search covers all descendants, so the result lists every button below the parent, and its
// order counts when it is compared with an expected list.
QStringList buttonTexts(const QWidget *parent)
{
    QStringList texts;
    for (const QPushButton *button : parent->findChildren<QPushButton *>())
        texts << button->text();
    return texts;
}

} // namespace

// Each slot sets up the server's answers first, then opens the tab, waits until it has settled and
// inspects its widgets. Replies may be held back, which lets a slot look at the tab between a
// request and its answer.
class DeliveryOrdersTabTest : public QObject
{
    Q_OBJECT

    porlu::test::RiderHarness m_h;
    // Owned here and rebuilt by each openTab. It is built on services of the harness, so it must
    // be gone before the harness stops.
    std::unique_ptr<DeliveryPageOrdersTab> m_tab;

    // Gives null when the window was not exposed in time, so callers wrap it in QVERIFY. The
    // answers for the first load must already be in place. With events set to true, the services
    // are requested with the live events, which needs the stream opened beforehand.
    DeliveryPageOrdersTab *openTab(bool events = false, int width = 900)
    {
        m_tab = std::make_unique<DeliveryPageOrdersTab>(m_h.services(events));
        m_tab->resize(width, 800);
        m_tab->show();
        return QTest::qWaitForWindowExposed(m_tab.get()) ? m_tab.get() : nullptr;
    }

    // The tab's content now (the old one leaves later).
    QWidget *content() const { return m_tab->findChild<QScrollArea *>(u"deliveryOrdersScroll"_qs)->widget(); }

    // Waits until the list has left the loading status. It returns true at once if that is already
    // so, and therefore does not prove that a reload has taken place; slots that expect one also
    // count requests or check the resulting state.
    bool settled() const
    {
        return porlu::test::waitFor(
            [this] { return m_tab && m_tab->listState().status() != DeliveryOrderListStatus::loading; });
    }

    // Finds the first button with exactly this text in the current content, or null. The widget
    // belongs to that content, so it should be looked up again after a state change.
    QPushButton *button(const QString &text) const
    {
        for (QPushButton *candidate : content()->findChildren<QPushButton *>()) {
            if (candidate->text() == text)
                return candidate;
        }
        return nullptr;
    }

    // The widget is dereferenced to find its centre, so it must not be null.
    static void tap(QWidget *widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center()); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_h.initialise()); }
    void init() { QVERIFY(m_h.start()); }
    void cleanup()
    {
        // The order matters: replies still held, perhaps because a check failed midway, are let go
        // first, then the tab is destroyed, and only then does the harness whose services it uses
        // stop.
        m_h.server.releaseHeldReplies();
        m_tab.reset();
        m_h.stop();
    }

    void placeholdersThenEachState_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<int>("pending");
        QTest::addColumn<int>("inProgress");
        QTest::addColumn<QString>("hint");
        const QString emptyHint = u"There are no available tasks right now. Refresh again later."_qs;
        const QString busyHint = u"Check distance and delivery fee before accepting the next order."_qs;
        // The message contains the keyword 暫停接單, so a 400 becomes the panel with two buttons,
        // enabling first. The 500 in the next row has no keyword and gets the general panel with
        // only Refresh.
        QTest::newRow("order-taking off")
            << 400 << QByteArray(R"({"message":"暫停接單中"})") << int(DeliveryOrderListStatus::failure)
            << u"deliveryWorkingDisabledPanel"_qs << QStringList{u"Start accepting orders"_qs, u"Refresh"_qs} << 0 << 0
            << QString();
        QTest::newRow("another failure") << 500 << QByteArray(R"({"message":"boom"})")
                                         << int(DeliveryOrderListStatus::failure) << u"deliveryOrdersLoadFailedPanel"_qs
                                         << QStringList{u"Refresh"_qs} << 0 << 0 << QString();
        // A successful answer without a body counts as no orders, not as a failure, so the metrics
        // are still shown, both at 0.
        QTest::newRow("no body") << 200 << QByteArray() << int(DeliveryOrderListStatus::empty)
                                 << u"deliveryOrdersEmptyState"_qs << QStringList{u"Reload"_qs} << 0 << 0 << emptyHint;
        // The counts follow each order's status: SO1 and SO2 are pending and bring one accept
        // button each, while SO3 is in progress and adds no button. One order of each kind would
        // not reveal swapped counters.
        QTest::newRow("two waiting, one delivering")
            << 200 << offersJson({offerJson("SO1"), offerJson("SO2"), offerJson("SO3", "DELIVERING")})
            << int(DeliveryOrderListStatus::ready) << u"deliveryOrderCard_SO3"_qs
            << QStringList{u"Accept Order"_qs, u"Accept Order"_qs} << 2 << 1 << busyHint;
        // The list holds an order, so its state is ready, yet a delivered order counts as neither
        // pending nor in progress. The hint is therefore the one for no tasks although a card is
        // shown.
        QTest::newRow("one delivered") << 200 << offersJson({offerJson("SO4", "DELIVERED")})
                                       << int(DeliveryOrderListStatus::ready) << u"deliveryOrderCard_SO4"_qs
                                       << QStringList() << 0 << 0 << emptyHint;
    }
    void placeholdersThenEachState()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, state);
        QFETCH(QString, shown);
        QFETCH(QStringList, buttons);
        QFETCH(int, pending);
        QFETCH(int, inProgress);
        QFETCH(QString, hint);
        // The last argument holds the reply back, which keeps the tab in its loading state until
        // the placeholders have been checked.
        m_h.server.on("GET", "/delivery/available-orders", riderReply(body, status, true));
        QVERIFY(openTab());
        // Once the server holds the reply, the request is known to have been sent, and the loading
        // state below cannot end on its own.
        QVERIFY(m_h.server.waitForHeldReplies(1));
        QCOMPARE(m_tab->listState().status(), DeliveryOrderListStatus::loading);
        QCOMPARE(content()->objectName(), u"deliveryOrdersContent"_qs);
        QCOMPARE(content()->findChildren<QWidget *>(u"deliveryOrderSkeletonCard"_qs).size(), 4);
        m_h.server.releaseHeldReplies();
        QVERIFY(settled());
        QCOMPARE(int(m_tab->listState().status()), state);
        // The content is looked up anew, because the widget that held the placeholders is replaced
        // when the state changes.
        QVERIFY(content()->findChild<QWidget *>(shown));
        QCOMPARE(buttonTexts(content()), buttons);
        // The metrics and the hint are compared only for the empty and ready states; the values in
        // the failure rows just fill the columns.
        if (state != int(DeliveryOrderListStatus::failure)) {
            QCOMPARE(porlu::test::riderLabel(content(), u"deliveryOrdersPendingMetricValue"_qs),
                     QString::number(pending));
            QCOMPARE(porlu::test::riderLabel(content(), u"deliveryOrdersInProgressMetricValue"_qs),
                     QString::number(inProgress));
            QCOMPARE(porlu::test::riderLabel(content(), u"deliveryOrdersSummaryHint"_qs), hint);
        }
        // The tab keeps two records of its progress, the list state and the load history. They
        // must end alike: failure as error, empty as empty, ready as content.
        QCOMPARE(m_tab->load().history().last(), state == int(DeliveryOrderListStatus::failure) ? LoadState::error
                                                 : state == int(DeliveryOrderListStatus::empty) ? LoadState::empty
                                                                                                : LoadState::content);
    }

    void acceptingAnOrder_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("reloads");
        // The second argument is a piece of JSON, so the id carries its own quotation marks.
        QTest::newRow("accepted") << 200 << porlu::test::riderJson(true, "\"SO1\"")
                                  << u"Order accepted successfully!"_qs << true;
        // The toast takes the most specific text available: the details before the message, the
        // message if there are no details, and the general text when the body has neither or is
        // not JSON.
        QTest::newRow("refused with details")
            << 409 << QByteArray(R"({"message":"Conflict","details":"Taken already"})") << u"Taken already"_qs << false;
        QTest::newRow("refused with a message")
            << 409 << QByteArray(R"({"message":"Conflict"})") << u"Conflict"_qs << false;
        QTest::newRow("refused with neither")
            << 500 << QByteArray(R"({"code":"X"})") << u"Failed to accept order"_qs << false;
        QTest::newRow("refused without JSON")
            << 502 << QByteArray("Bad gateway") << u"Failed to accept order"_qs << false;
        // A 200 without a rider record makes the service answer false, and the page must treat
        // that as a failed accept and must not reload.
        QTest::newRow("an empty answer") << 200 << QByteArray() << u"Failed to accept order"_qs << false;
    }
    void acceptingAnOrder()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QString, toast);
        QFETCH(bool, reloads);
        m_h.server.onJson("GET", "/delivery/available-orders", offersJson({offerJson("SO1")}));
        m_h.server.on("POST", "/delivery/accept", riderReply(answer, status));
        QVERIFY(openTab());
        QVERIFY(settled());
        QPushButton *accept = content()->findChild<QPushButton *>(u"deliveryOrderCardAccept"_qs);
        QVERIFY(accept);
        tap(accept);
        QTRY_COMPARE(porlu::test::riderToast(m_tab.get()), toast);
        QCOMPARE(m_h.requests("/api/delivery/accept").size(), 1);
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        // The first load is one request and a successful accept adds a second. The count is taken
        // after the barrier and not right after the toast, so that an unwanted reload is not
        // missed.
        QCOMPARE(m_h.requests(kOffers).size(), reloads ? 2 : 1);
        QVERIFY(settled());
        // A refused accept must leave the list in place; the failure belongs in the toast, not in
        // the page's state.
        QCOMPARE(m_tab->listState().status(), DeliveryOrderListStatus::ready);
    }

    void anEmptyOrderIdIsRefusedInThePage()
    {
        QVERIFY(openTab());
        QVERIFY(settled());
        // Called directly, since a card always has an order behind it. The next line compares
        // without waiting, so the toast has to appear during this call.
        m_tab->acceptOrder(QString());
        QCOMPARE(porlu::test::riderToast(m_tab.get()), u"Order ID cannot be empty"_qs);
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QVERIFY(m_h.requests("/api/delivery/accept").isEmpty());
    }

    void switchingOrderTakingOnFromThePanel_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<int>("state");
        QTest::newRow("answered with the rider") << porlu::test::riderJson(true) << u"Order-taking has been enabled"_qs
                                                 << int(DeliveryOrderListStatus::ready);
        // The queued second answer would make the list ready, so a state that stays at failure
        // also shows that no reload followed.
        QTest::newRow("answered without a record")
            << QByteArray() << u"Failed to enable order-taking. Please try again later."_qs
            << int(DeliveryOrderListStatus::failure);
    }
    void switchingOrderTakingOnFromThePanel()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, toast);
        QFETCH(int, state);
        // The first load gets this refusal and the queued answer below serves the load after it,
        // so the list can become ready only through a reload.
        m_h.server.on("GET", "/delivery/available-orders", riderReply(R"({"message":"Deliveryer is disabled"})", 400));
        m_h.server.enqueue("GET", "/delivery/available-orders", riderReply(offersJson({offerJson("SO1")})));
        m_h.server.on("POST", "/delivery/update/status", riderReply(answer));
        QVERIFY(openTab());
        QVERIFY(settled());
        QVERIFY(content()->findChild<QWidget *>(u"deliveryWorkingDisabledPanel"_qs));
        // The panel was checked just above, so the button is expected to exist; tap needs a widget
        // that is not null.
        tap(button(u"Start accepting orders"_qs));
        QTRY_COMPARE(porlu::test::riderToast(m_tab.get()), toast);
        const auto sent = m_h.requests("/api/delivery/update/status");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].query, QByteArray("enabled=true"));
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QVERIFY(settled());
        QCOMPARE(int(m_tab->listState().status()), state);
    }

    void eachOrderEventReloadsOnce_data()
    {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<int>("reloads");
        // The rows come from the tab's own list, so a type added there is tested without a change
        // here. The rows below are types that must not cause a reload.
        for (const QString &type : DeliveryPageOrdersTab::reloadEventTypes())
            QTest::newRow(qPrintable(type)) << type.toLatin1() << 1;
        QTest::newRow("DELIVERY_STATUS_CHANGED") << QByteArray("DELIVERY_STATUS_CHANGED") << 0;
        QTest::newRow("DELIVERY_EARNINGS_UPDATE") << QByteArray("DELIVERY_EARNINGS_UPDATE") << 0;
        QTest::newRow("NEW_MESSAGE") << QByteArray("NEW_MESSAGE") << 0;
    }
    void eachOrderEventReloadsOnce()
    {
        QFETCH(QByteArray, type);
        QFETCH(int, reloads);
        // The stream is opened before the tab, so that the events pushed later have a connection
        // to travel on.
        QVERIFY(m_h.openStream());
        QVERIFY(openTab(true));
        QVERIFY(settled());
        m_h.pushEvent(type, R"({"orderId":"SO1"})");
        // A marker event of a type the tab follows comes after it: when its reload is asked for, the first
        // event has been handled.
        m_h.pushEvent("DELIVERY_ORDER_ASSIGNED", R"({"orderId":"SO9"})");
        // One request for the first load, one for the marker, and one more if the tested type
        // reloads: 3 for a followed type, 2 for another.
        QTRY_COMPARE(m_h.requests(kOffers).size(), 2 + reloads);
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        // The first comparison passes as soon as the number is reached; repeating it after the
        // barrier catches a reload too many that arrives late.
        QCOMPARE(m_h.requests(kOffers).size(), 2 + reloads);
    }

    void aBurstOfEventsEndsWithTheNewestAnswer()
    {
        QVERIFY(m_h.openStream());
        QVERIFY(openTab(true));
        QVERIFY(settled());
        // The first two reloads wait on held answers; the third answers at once, with three orders.
        m_h.server.on("GET", "/delivery/available-orders", riderReply(offersJson({offerJson("SO1")}), 200, true));
        // Each answer holds a different number of orders, so the size of the list tells which of
        // the three was applied.
        m_h.server.enqueue("GET", "/delivery/available-orders",
                           riderReply(offersJson({offerJson("SO1"), offerJson("SO2")}), 200, true));
        m_h.server.enqueue("GET", "/delivery/available-orders",
                           riderReply(offersJson({offerJson("SO1"), offerJson("SO2"), offerJson("SO3")})));
        // The events carry no payload, so the reload must not depend on an order id in them.
        for (int i = 0; i < 3; ++i)
            m_h.pushEvent("DELIVERY_ORDER_ASSIGNED");
        QVERIFY(m_h.server.waitForHeldReplies(2));
        // The newest answer has to show while both older ones are still held; the tab must not
        // wait for its requests to finish in order.
        QTRY_COMPARE(m_tab->listState().orders().size(), qsizetype(3));
        // Now the older answers, with one and two orders, arrive after the newer one. They must be
        // dropped, or the list would shrink from three orders to fewer.
        m_h.server.releaseHeldReplies();
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QCOMPARE(m_tab->listState().orders().size(), qsizetype(3));
        // The cards are counted as well as the state, since a stale answer could redraw the
        // content and leave the state right.
        QCOMPARE(content()->findChildren<DeliveryOrderCard *>().size(), 3);
    }

    void theDetailsButtonOpensTheOrder()
    {
        m_h.server.onJson("GET", "/delivery/available-orders", offersJson({offerJson("SO7", "PICKING_UP")}));
        QVERIFY(openTab());
        QVERIFY(settled());
        // An order that is being picked up can no longer be accepted, so its card offers the
        // details button instead.
        QVERIFY(!content()->findChild<QPushButton *>(u"deliveryOrderCardAccept"_qs));
        QPushButton *details = content()->findChild<QPushButton *>(u"deliveryOrderCardDetails"_qs);
        QVERIFY(details);
        tap(details);
        // The path must carry the id of this card's order. The route name is checked separately,
        // because another route could be given the same path.
        QTRY_COMPARE(m_h.router().stack().last().data.path, u"/delivery/orders/SO7"_qs);
        QCOMPARE(m_h.router().currentRouteName(), DeliveryOrderDetailRoute::name.toString());
    }

    void cardsAreCappedFromAWidthOf1024_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("capped");
        // The two widths lie on either side of the limit, which belongs to the capped side.
        QTest::newRow("1023") << 1023 << false;
        QTest::newRow("1024") << 1024 << true;
    }
    void cardsAreCappedFromAWidthOf1024()
    {
        QFETCH(int, width);
        QFETCH(bool, capped);
        m_h.server.onJson("GET", "/delivery/available-orders", offersJson({offerJson("SO1")}));
        QVERIFY(openTab(false, width));
        QVERIFY(settled());
        auto *card = content()->findChild<DeliveryOrderCard *>(u"deliveryOrderCard_SO1"_qs);
        QVERIFY(card);
        // The card has to sit directly inside the cap; with any other parent the cast gives null
        // and the next check fails.
        auto *cap = qobject_cast<RiderWidthCap *>(card->parentWidget());
        QVERIFY(cap);
        QCOMPARE(cap->isCapped(), capped);
        if (capped) {
            // The width is polled because the layout may settle only after the card exists.
            QTRY_COMPARE(card->width(), RiderWidthCap::kCappedWidth);
            // A capped card is centred in its parent. Integer halves are rounded, so one pixel of
            // difference is allowed.
            QVERIFY(std::abs(card->geometry().center().x() - cap->width() / 2) <= 1);
        } else {
            // Below the limit the card takes the full width of its parent, whatever that is, so no
            // fixed number is expected.
            QTRY_COMPARE(card->width(), cap->width());
        }
    }
};

QTEST_MAIN(DeliveryOrdersTabTest)
#include "tst_delivery_orders_tab.moc"
