// The rider's earnings against the fake server: the amount line through loading, loaded, pending settlement,
// a failed first load with its retry and a failed reload that keeps the amount; the fixed income rows.
#include "api_barrier.h"
#include "rider_test_support.h"

#include "features/rider/presentation/delivery_page_earnings_tab.h"

#include "core/async/detached_task.h"
#include "core/ui_kit/kit_theme.h"

#include <QPushButton>
#include <QScrollArea>

using namespace porlu::core;
using namespace porlu::features::rider;
using porlu::test::CannedReply;
using porlu::test::riderReply;
using porlu::test::riderStatsJson;

// Puts a real earnings tab in front of a fake server and reads the result back from its child
// widgets by object name. A test scripts the answers to GET /delivery/stats first and opens the
// tab afterwards, because opening starts the first load by itself. A held reply freezes the tab in
// its loading state until the test lets it go. The harness is started and stopped around every
// data row, and cleanup destroys the tab before stopping the harness whose services it was built
// on.
class DeliveryEarningsTabTest : public QObject
{
    Q_OBJECT

    porlu::test::RiderHarness m_h;
    std::unique_ptr<DeliveryPageEarningsTab> m_tab;

    // Returns as soon as the window is exposed, with the first load possibly still under way,
    // which the tests need to see the loading text. Null means the window was not exposed in time,
    // so callers wrap the call in QVERIFY.
    DeliveryPageEarningsTab *openTab()
    {
        m_tab = std::make_unique<DeliveryPageEarningsTab>(m_h.services());
        m_tab->resize(900, 800);
        m_tab->show();
        return QTest::qWaitForWindowExposed(m_tab.get()) ? m_tab.get() : nullptr;
    }

    // The scroll area is not checked for null, so this may be called only after openTab has
    // succeeded.
    QWidget *content() const { return m_tab->findChild<QScrollArea *>(u"deliveryEarningsScroll"_qs)->widget(); }
    QString amount() const { return porlu::test::riderLabel(content(), u"deliveryEarningsAmount"_qs); }
    QPushButton *retry() const { return content()->findChild<QPushButton *>(u"deliveryEarningsRetry"_qs); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_h.initialise()); }
    void init() { QVERIFY(m_h.start()); }
    void cleanup()
    {
        m_h.server.releaseHeldReplies();
        m_tab.reset();
        m_h.stop();
    }

    void theAmountThroughTheStates_data()
    {
        QTest::addColumn<QList<QByteArray>>("answers"); // one per load; "!" before a body: a failure
        QTest::addColumn<QString>("whileLoading");      // the amount while the last load waits
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("retry");
        QTest::addColumn<QString>("completed");
        QTest::newRow("loaded") << QList<QByteArray>{riderStatsJson(12.5, 3, 1, 2)} << u"Loading..."_qs
                                << u"12.50 USDT"_qs << false << u"3"_qs;
        QTest::newRow("nothing earned") << QList<QByteArray>{riderStatsJson(0, 0, 0, 0)} << u"Loading..."_qs
                                        << u"0.00 USDT"_qs << false << u"0"_qs;
        // An empty body with status 200 is told apart from a zero amount: the row above shows 0.00
        // USDT, this one a text.
        QTest::newRow("pending settlement")
            << QList<QByteArray>{QByteArray()} << u"Loading..."_qs << u"Pending settlement"_qs << false << u"0"_qs;
        QTest::newRow("failed first load") << QList<QByteArray>{QByteArray("!{\"message\":\"down\"}")}
                                           << u"Loading..."_qs << u"Unavailable"_qs << true << u"0"_qs;
        QTest::newRow("failed reload keeps the amount")
            << QList<QByteArray>{riderStatsJson(8, 2, 0, 0), QByteArray("!{\"message\":\"down\"}")} << u"8.00 USDT"_qs
            << u"8.00 USDT"_qs << true << u"2"_qs;
    }
    void theAmountThroughTheStates()
    {
        QFETCH(QList<QByteArray>, answers);
        QFETCH(QString, whileLoading);
        QFETCH(QString, shown);
        QFETCH(bool, retry);
        QFETCH(QString, completed);
        for (int i = 0; i < answers.size(); ++i) {
            const bool failed = answers[i].startsWith('!');
            const bool last = i == answers.size() - 1;
            // Only the last reply is held. In the reload row the 8.00 answer goes out at once and
            // the failure waits, so exactly one held reply is there to wait for.
            CannedReply reply = riderReply(failed ? answers[i].mid(1) : answers[i], failed ? 500 : 200, last);
            // The first answer replaces the harness's default one; the others follow in turn.
            if (i == 0)
                m_h.server.on("GET", "/delivery/stats", std::move(reply));
            else
                m_h.server.enqueue("GET", "/delivery/stats", std::move(reply));
        }
        QVERIFY(openTab());
        if (answers.size() > 1) {
            // The first load has to end before the second starts, or there would be no amount yet
            // for the reload to keep.
            QTRY_VERIFY(!m_tab->isLoading());
            // Detached, because waiting for the task here would block on the reply that is still
            // held.
            startDetached(m_tab->loadStats(), u"test reload"_qs);
        }
        QVERIFY(m_h.server.waitForHeldReplies(1));
        QVERIFY(m_tab->isLoading());
        QCOMPARE(amount(), whileLoading);
        // The fetched bool named retry hides the method of that name, hence this->.
        QVERIFY(!this->retry());
        m_h.server.releaseHeldReplies();
        QTRY_VERIFY(!m_tab->isLoading());
        QCOMPARE(amount(), shown);
        QCOMPARE(m_tab->hasError(), retry);
        QCOMPARE(this->retry() != nullptr, retry);
        const QColor colour =
            content()->findChild<QLabel *>(u"deliveryEarningsAmount"_qs)->palette().color(QPalette::WindowText);
        // The error colour goes with the retry button, so the kept 8.00 USDT is also drawn in it
        // after the failed reload.
        QCOMPARE(colour == kitScheme(m_tab.get()).error, retry);
        QCOMPARE(porlu::test::riderLabel(content(), u"deliveryEarningsCompletedValue"_qs), completed);
    }

    void theRetryButtonLoadsAgain()
    {
        m_h.server.on("GET", "/delivery/stats", riderReply(R"({"message":"down"})", 500));
        m_h.server.enqueue("GET", "/delivery/stats", riderReply(riderStatsJson(4.2, 1, 0, 0), 200, true));
        QVERIFY(openTab());
        QTRY_VERIFY(retry());
        retry()->click();
        QVERIFY(m_h.server.waitForHeldReplies(1));
        QCOMPARE(amount(), u"Loading..."_qs);
        // The button has to go as soon as the new load starts, while its answer is still held.
        QVERIFY(!retry());
        m_h.server.releaseHeldReplies();
        QTRY_COMPARE(amount(), u"4.20 USDT"_qs);
        QVERIFY(!retry());
    }

    void theIncomeRowsWaitForSettlementDetails()
    {
        QVERIFY(openTab());
        QTRY_VERIFY(!m_tab->isLoading());
        for (const QString &row : {u"deliveryWeeklyIncome"_qs, u"deliveryMonthlyIncome"_qs, u"deliveryTotalIncome"_qs})
            QCOMPARE(porlu::test::riderLabel(content(), row + u"Value"_qs), u"Waiting for settlement details"_qs);
        // Counting only after the barrier gives a second, unwanted request the chance to show up
        // in the count.
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QCOMPARE(m_h.requests("/api/delivery/stats").size(), 1);
    }
};

QTEST_MAIN(DeliveryEarningsTabTest)
#include "tst_delivery_earnings_tab.moc"
