// The rider's dashboard against the fake server: the current-order rule, the working switch and its toasts,
// the error panel, the columns at 899 and 900, and which live events reload it.
#include "api_barrier.h"
#include "rider_test_support.h"

#include "features/rider/presentation/delivery_page_home_tab.h"
#include "features/rider/presentation/widgets/delivery_widgets.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>

using namespace porlu::core;
using namespace porlu::features::rider;
using porlu::test::riderJson;
using porlu::test::riderReply;

namespace {

// Scripts the status, stats and available-orders answers, opens the rider's home tab on them and
// checks what it draws, what it sends and when it loads again. openTab returns once the first load
// has ended, so tests can compare texts straight away; later changes, started by a click or a
// pushed event, are waited for. The event tests open the stream before the tab and work by
// counting requests, with a barrier before a count that must not grow. Labels and buttons are
// found by object name inside the scroll area's content.
const QByteArray kRiderStatusPath = "/api/delivery/status";

} // namespace

// One harness serves the whole class: initialise runs once, while start and stop surround each
// test function and each of its data rows, so scripted answers are set again in every test.
class DeliveryHomeTabTest : public QObject
{
    Q_OBJECT

    porlu::test::RiderHarness m_h;
    std::unique_ptr<DeliveryPageHomeTab> m_tab;

    // The tab follows live events only when events is true, and then the stream has to be open
    // already. The default width of 1200 lies well above the 900 at which the second column
    // appears.
    DeliveryPageHomeTab *openTab(bool events = false, int width = 1200)
    {
        m_tab = std::make_unique<DeliveryPageHomeTab>(m_h.services(events));
        m_tab->resize(width, 900);
        m_tab->show();
        if (!QTest::qWaitForWindowExposed(m_tab.get()))
            return nullptr;
        // A load that ended in a failure counts as ended too, which lets the error panel test use
        // the same helper. Null stands for either wait running out.
        return porlu::test::waitFor([this] { return !m_tab->isLoading(); }) ? m_tab.get() : nullptr;
    }

    // Looked up on each call instead of being kept, because the tab rebuilds its content, for
    // example when a resize changes the columns.
    QWidget *content() const { return m_tab->findChild<QScrollArea *>(u"deliveryHomeScroll"_qs)->widget(); }
    QString text(const QString &name) const { return porlu::test::riderLabel(content(), name); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_h.initialise()); }
    void init() { QVERIFY(m_h.start()); }
    void cleanup()
    {
        // Held replies go first, then the tab, then the harness, so that the tab does not outlive
        // the services it uses.
        m_h.server.releaseHeldReplies();
        m_tab.reset();
        m_h.stop();
    }

    void theCurrentOrderRule_data()
    {
        // The id is raw JSON, quotes included, so that one column can carry both null and a
        // string.
        QTest::addColumn<QByteArray>("id");
        QTest::addColumn<bool>("current");
        QTest::addColumn<QString>("row");
        QTest::newRow("absent") << QByteArray("null") << false << u"Waiting for nearby orders"_qs;
        QTest::newRow("N/A") << QByteArray("\"N/A\"") << false << u"Waiting for nearby orders"_qs;
        QTest::newRow("blanks") << QByteArray("\"   \"") << false << u"Waiting for nearby orders"_qs;
        // Blanks decide only whether there is an order: three blanks count as none, while " SO9 "
        // counts and is shown untrimmed. The two spaces after the colon are the text's own and the
        // id's.
        QTest::newRow("an id with blanks") << QByteArray("\" SO9 \"") << true << u"Current Order:  SO9 "_qs;
    }
    void theCurrentOrderRule()
    {
        QFETCH(QByteArray, id);
        QFETCH(bool, current);
        QFETCH(QString, row);
        m_h.server.onJson("GET", "/delivery/status", riderJson(true, id));
        QVERIFY(openTab());
        QCOMPARE(text(u"deliveryTaskCenterBadge"_qs), current ? u"Needs action"_qs : u"Waiting"_qs);
        // The two forms of the row put their text in different labels: RowText with a current
        // order, RowTitle while waiting.
        QCOMPARE(current ? text(u"deliveryCurrentTaskRowText"_qs) : text(u"deliveryCurrentTaskRowTitle"_qs), row);
        if (!current)
            return;
        // The row opens the order as the record holds it, blanks included.
        QPushButton *view = content()->findChild<QPushButton *>(u"deliveryCurrentTaskRowButton"_qs);
        QVERIFY(view);
        view->click();
        // The click is followed by waiting for the route name; the arguments are then read from
        // the top of the router's stack.
        QTRY_COMPARE(m_h.router().currentRouteName(), DeliveryOrderDetailRoute::name.toString());
        const auto *args = m_h.router().stack().last().data.route.argsAs<DeliveryOrderDetailRouteArgs>();
        QVERIFY(args);
        QCOMPARE(args->orderId, u" SO9 "_qs);
    }

    void theAvailableOrdersRow()
    {
        m_h.server.onJson("GET", "/delivery/available-orders",
                          porlu::test::offersJson({porlu::test::offerJson("SO1"), porlu::test::offerJson("SO2"),
                                                   porlu::test::offerJson("SO3")}));
        QVERIFY(openTab());
        QCOMPARE(m_tab->availableOrderCount(), 3);
        QCOMPARE(text(u"deliveryAvailableOrdersRowText"_qs), u"3 available orders are sorted by the platform."_qs);
    }

    void theWorkingSwitch_data()
    {
        // working is the state before the click and after the one expected once the answer is in;
        // they are equal where the change did not go through.
        QTest::addColumn<bool>("working");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("after");
        QTest::newRow("switched off") << true << riderJson(false) << 200 << u"Paused accepting orders"_qs << false;
        QTest::newRow("switched on") << false << riderJson(true) << 200 << u"Started accepting orders"_qs << true;
        // Status 200 alone is not enough: without a rider record in the body the change counts as
        // failed and the switch stays on.
        QTest::newRow("an empty answer keeps the switch")
            << true << QByteArray() << 200 << u"Update status failed"_qs << true;
        // The toast takes details, "Rider suspended", in preference to the shorter message "No".
        QTest::newRow("a refusal with details")
            << false << QByteArray(R"({"message":"No","details":"Rider suspended"})") << 400 << u"Rider suspended"_qs
            << false;
    }
    void theWorkingSwitch()
    {
        QFETCH(bool, working);
        QFETCH(QByteArray, answer);
        QFETCH(int, status);
        QFETCH(QString, toast);
        QFETCH(bool, after);
        m_h.server.onJson("GET", "/delivery/status", riderJson(working));
        m_h.server.on("POST", "/delivery/update/status", riderReply(answer, status));
        QVERIFY(openTab());
        auto *toggle = content()->findChild<DeliveryWorkingSwitch *>(u"deliveryWorkingSwitch"_qs);
        QVERIFY(toggle);
        QCOMPARE(toggle->isOn(), working);
        QCOMPARE(toggle->accessibleName(), u"Working Status"_qs);
        // The home reads its figures again after the switch: the server then tells the state the switch left.
        m_h.server.onJson("GET", "/delivery/status", riderJson(after));
        toggle->click();
        QTRY_COMPARE(porlu::test::riderToast(m_tab.get()), toast);
        const auto sent = m_h.requests("/api/delivery/update/status");
        QCOMPARE(sent.size(), 1);
        // The request asks for the opposite of the current state, so a rider who is working sends
        // enabled=false.
        QCOMPARE(sent[0].query, working ? QByteArray("enabled=false") : QByteArray("enabled=true"));
        QCOMPARE(m_tab->isWorking(), after);
        // Found again rather than reusing toggle, since the reload may have replaced the widget
        // that was clicked.
        auto *shown = content()->findChild<DeliveryWorkingSwitch *>(u"deliveryWorkingSwitch"_qs);
        QCOMPARE(shown->isOn(), after);
        QCOMPARE(text(u"deliveryWorkingStatusTitle"_qs),
                 after ? u"Accepting Orders"_qs : u"Order-taking is currently off"_qs);
    }

    void aFailedStatusShowsThePanelAndItsRetryReloads()
    {
        m_h.server.on("GET", "/delivery/status", riderReply(R"({"message":"Status offline"})", 500));
        // Queued behind the failure: the opening load takes the 500 and the retry gets this
        // answer.
        m_h.server.enqueue("GET", "/delivery/status", riderReply(riderJson(true)));
        QVERIFY(openTab());
        QCOMPARE(m_tab->statusError(), std::optional<QString>(u"Status offline"_qs));
        QVERIFY(content()->findChild<QWidget *>(u"deliveryHomeErrorPanel"_qs));
        QPushButton *retry = content()->findChild<QPushButton *>(u"deliveryHomeRetryButton"_qs);
        QVERIFY(retry);
        retry->click();
        // The hero card stands for the normal content, so its appearance shows that the panel has
        // given way.
        QTRY_VERIFY(content()->findChild<QWidget *>(u"deliveryWorkingStatusHero"_qs));
        QVERIFY(!m_tab->statusError());
    }

    void twoColumnsFrom900_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("twoColumns");
        QTest::newRow("899") << 899 << false;
        QTest::newRow("900") << 900 << true;
    }
    void twoColumnsFrom900()
    {
        QFETCH(int, width);
        QFETCH(bool, twoColumns);
        QVERIFY(openTab(false, width));
        QCOMPARE(m_tab->showsTwoColumns(), twoColumns);
        QWidget *hero = content()->findChild<QWidget *>(u"deliveryWorkingStatusHero"_qs);
        QWidget *suggestions = content()->findChild<QWidget *>(u"deliveryAiSuggestionsCard"_qs);
        QVERIFY(hero && suggestions);
        // Both positions are mapped to the content widget, because y and x relative to different
        // parents could not be compared.
        const QPoint heroAt = hero->mapTo(content(), QPoint());
        const QPoint suggestionsAt = suggestions->mapTo(content(), QPoint());
        // With two columns the suggestions lie to the right of the hero and no lower than it; with
        // one they lie below and no further right. The two checks together rule out a diagonal
        // layout.
        QCOMPARE(suggestionsAt.x() > heroAt.x(), twoColumns);
        QCOMPARE(suggestionsAt.y() > heroAt.y(), !twoColumns);
        // One column takes the tab's width (less its margins), and every wrapped text gets the height it needs.
        if (!twoColumns)
            QVERIFY2(hero->width() > width - 80, qPrintable(QString::number(hero->width())));
        // A label lower than its heightForWidth would cut off its last line. Hidden, empty and
        // unwrapped labels have no such need and are passed over.
        for (const QLabel *label : content()->findChildren<QLabel *>()) {
            if (label->isVisible() && label->wordWrap() && !label->text().isEmpty())
                QVERIFY2(label->height() >= label->heightForWidth(label->width()), qPrintable(label->text()));
        }
        // Resizing across the line rebuilds in the other form.
        m_tab->resize(twoColumns ? 899 : 900, 900);
        QTRY_COMPARE(m_tab->showsTwoColumns(), !twoColumns);
    }

    void whichEventsReload_data()
    {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<int>("reloads");
        // The rows come from the tab's own list, so a type added there is tested without a change
        // here. The two rows below are the counterexamples and must stay out of that list.
        for (const QString &type : DeliveryPageHomeTab::reloadEventTypes())
            QTest::newRow(qPrintable(type)) << type.toLatin1() << 1;
        QTest::newRow("DELIVERY_ORDER_CANCELLED") << QByteArray("DELIVERY_ORDER_CANCELLED") << 0;
        QTest::newRow("ORDER_STATUS_CHANGED") << QByteArray("ORDER_STATUS_CHANGED") << 0;
    }
    // Counts loads as one for the opening, one for the marker and one if the tested type reloads:
    // 3 for a listed type, 2 for the others.
    void whichEventsReload()
    {
        QFETCH(QByteArray, type);
        QFETCH(int, reloads);
        QVERIFY(m_h.openStream());
        QVERIFY(openTab(true));
        // The opening load's requests have to be in the count before the first event is pushed.
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        m_h.pushEvent(type, R"({"orderId":"SO1"})");
        // Pushed after the tested event on the same stream. An ignored event leaves nothing to
        // wait for; the marker's reload shows that the tab has got past it.
        m_h.pushEvent("DELIVERY_EARNINGS_UPDATE"); // a marker the tab follows
        QTRY_COMPARE(m_h.requests(kRiderStatusPath).size(), 2 + reloads);
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        // The wait above ends at the first match. Comparing once more after the barrier catches a
        // reload that comes late.
        QCOMPARE(m_h.requests(kRiderStatusPath).size(), 2 + reloads);
        // A reload fetches all three sources, so their counts have to agree with each other and
        // with the tab's own count of loads.
        QCOMPARE(m_h.requests("/api/delivery/stats").size(), 2 + reloads);
        QCOMPARE(m_h.requests("/api/delivery/available-orders").size(), 2 + reloads);
        QCOMPARE(m_tab->loadsStarted(), 2 + reloads);
    }

    void aBurstOfEventsEndsWithTheNewestStatus()
    {
        QVERIFY(m_h.openStream());
        QVERIFY(openTab(true));
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        // The first event's load gets the old state and is held; the second one's gets SO5 at
        // once. The answers therefore arrive in the reverse of the order in which they were asked
        // for.
        m_h.server.on("GET", "/delivery/status", riderReply(riderJson(false), 200, true));
        m_h.server.enqueue("GET", "/delivery/status", riderReply(riderJson(true, "\"SO5\"")));
        m_h.pushEvent("DELIVERY_ORDER_ACCEPTED");
        m_h.pushEvent("DELIVERY_ORDER_ACCEPTED");
        QVERIFY(m_h.server.waitForHeldReplies(1));
        // The newest answer has to show while the older one is still held, so the tab may not wait
        // for its loads in turn.
        QTRY_COMPARE(text(u"deliveryCurrentTaskRowText"_qs), u"Current Order: SO5"_qs);
        m_h.server.releaseHeldReplies();
        // Gives the late answer time to arrive; without it the checks below could pass before
        // there was anything to ignore.
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        // The overtaken answer (not working, no order) never replaced the newest one.
        QVERIFY(m_tab->isWorking());
        QCOMPARE(text(u"deliveryCurrentTaskRowText"_qs), u"Current Order: SO5"_qs);
    }

    void theEarningsSummaryShowsTodaysAmount()
    {
        m_h.server.onJson("GET", "/delivery/stats", porlu::test::riderStatsJson(12.5, 3, 2, 1));
        QVERIFY(openTab());
        QCOMPARE(text(u"deliveryEarningsSummaryRowText"_qs),
                 u"Today 12.50 USDT. Full details are in the earnings tab."_qs);
        // The stat items use the same object name for their values, so each lookup starts from the
        // item and not from the content.
        QCOMPARE(porlu::test::riderLabel(content()->findChild<QWidget *>(u"deliveryStatPending"_qs),
                                         u"deliveryStatItemValue"_qs),
                 u"2"_qs);
        QCOMPARE(porlu::test::riderLabel(content()->findChild<QWidget *>(u"deliveryStatCompleted"_qs),
                                         u"deliveryStatItemValue"_qs),
                 u"3"_qs);
    }
};

QTEST_MAIN(DeliveryHomeTabTest)
#include "tst_delivery_home_tab.moc"
