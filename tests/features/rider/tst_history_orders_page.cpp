// The rider's delivery history against the fake server: the request body, one page of twenty in the server's
// order, the status and address texts, the empty and failure panels, and retry repeating the same request.
#include "rider_test_support.h"

#include "features/rider/presentation/history_orders_page.h"

#include "core/ui_kit/frontstage_card.h"
#include "porlu/api/json.h"

#include <QLabel>
#include <QPushButton>

using namespace porlu::core;
using namespace porlu::features::rider;
using porlu::test::offerJson;
using porlu::test::riderReply;

namespace {

// Opens the history page on canned answers to POST on this path and reads back its load state, its
// orders and the labels on its cards. The page sends its request on opening without being told to,
// so a test registers the answer first, then calls openPage and then settled. Afterwards the tests
// work on m_page, and cleanup takes it down before the harness stops.
const QByteArray kHistory = "/delivery/history";

// Wraps ready-made entries in a page object, with a comma before every entry but the first.
// totalElements is the number of entries passed in, so an empty list gives an empty content array
// and a total of 0.
QByteArray historyOf(const QList<QByteArray> &entries)
{
    QByteArray content;
    for (int i = 0; i < entries.size(); ++i)
        content += (i ? "," : "") + entries[i];
    return R"({"content":[)" + content + R"(],"totalElements":)" + QByteArray::number(entries.size()) + "}";
}

} // namespace

class HistoryOrdersPageTest : public QObject
{
    Q_OBJECT

    porlu::test::RiderHarness m_h;
    // Stays set when openPage fails, so cleanup is what destroys it either way.
    std::unique_ptr<HistoryOrdersPage> m_page;

    // Returns null if the window never shows, which the tests turn into a failure.
    HistoryOrdersPage *openPage()
    {
        m_page = std::make_unique<HistoryOrdersPage>(m_h.router(), m_h.locator().get<porlu::api::DeliveryApi>());
        m_page->resize(800, 900);
        m_page->show();
        return QTest::qWaitForWindowExposed(m_page.get()) ? m_page.get() : nullptr;
    }

    // Waits only for loading to end, so it holds for content, empty and error alike; the test then
    // checks which one it is.
    bool settled() const
    {
        return porlu::test::waitFor([this] { return m_page && !m_page->isLoading(); });
    }

    // Searches from content() on every call, since that widget changes with the load state. A
    // missing card or label gives an empty string, so the comparison fails instead of a null
    // pointer being followed.
    QString cardText(const QString &orderId, const QString &label) const
    {
        const auto *card = m_page->content()->findChild<QWidget *>(u"historyOrderCard_"_qs + orderId);
        const auto *text = card ? card->findChild<QLabel *>(label) : nullptr;
        return text ? text->text() : QString();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_h.initialise()); }
    void init() { QVERIFY(m_h.start()); }
    void cleanup()
    {
        // A test that fails halfway can leave a reply held, so these are let go before the page
        // and the harness are taken down.
        m_h.server.releaseHeldReplies();
        m_page.reset();
        m_h.stop();
    }

    void onePageInTheServersOrder()
    {
        QList<QByteArray> entries;
        entries << offerJson("SO1", "DELIVERED", R"(,"pickupAddress":"  N/A  ")")
                << offerJson("SO2", "unknown_default_open_api", R"(,"pickupAddress":"  Store A  ")")
                << offerJson("SO3", "CANCELLED");
        // Adds 32 entries to the three above, so the server answers with 35 although 20 were asked
        // for. The page must keep the first 20, SO1 to SO20.
        for (int i = 4; i <= 35; ++i)
            entries << offerJson("SO" + QByteArray::number(i), "PENDING");
        m_h.server.onJson("POST", kHistory, historyOf(entries));
        QVERIFY(openPage());
        QVERIFY(settled());
        const auto asked = m_h.requests(kHistory);
        // Opening the page must load exactly once.
        QCOMPARE(asked.size(), qsizetype(1));
        // Parsing the body and dumping it again keeps its spacing out of the comparison.
        QCOMPARE(QString::fromStdString(porlu::api::parseJson(asked.first().body.toStdString()).dump()),
                 u"{\"page\":1,\"size\":20}"_qs);
        QCOMPARE(m_page->pageLoad().state(), LoadState::content);
        QCOMPARE(m_page->orders().size(), qsizetype(20));
        QCOMPARE(m_page->orders().first().orderId, u"SO1"_qs);
        QCOMPARE(m_page->orders().last().orderId, u"SO20"_qs);
        QCOMPARE(cardText(u"SO1"_qs, u"historyOrderNumber"_qs), u"Order number SO1"_qs);
        QCOMPARE(cardText(u"SO1"_qs, u"historyOrderStatus"_qs), u"Status: Completed"_qs);
        QCOMPARE(cardText(u"SO1"_qs, u"historyOrderPickup"_qs), u"Pickup: Address not provided"_qs);
        QCOMPARE(cardText(u"SO2"_qs, u"historyOrderStatus"_qs), u"Status: Status pending confirmation"_qs);
        QCOMPARE(cardText(u"SO2"_qs, u"historyOrderPickup"_qs), u"Pickup: Store A"_qs);
        QCOMPARE(cardText(u"SO3"_qs, u"historyOrderStatus"_qs), u"Status: Canceled"_qs);
        QCOMPARE(cardText(u"SO4"_qs, u"historyOrderStatus"_qs), u"Status: Pending"_qs);
        // Local time by the formatter's zone (UTC here).
        QCOMPARE(cardText(u"SO1"_qs, u"historyOrderCreatedAt"_qs), u"2026-03-01 09:00"_qs);
        const auto *card = m_page->content()->findChild<FrontstageCard *>(u"historyOrderCard_SO1"_qs);
        QVERIFY(!card->isTappable());
        QCOMPARE(card->accessibleName(), u"Delivery history order SO1"_qs);
    }

    void emptyAnswers_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("no body") << QByteArray() << 200;
        QTest::newRow("204") << QByteArray() << 204;
        // An object without a content list still counts as an empty page, while an answer that is
        // not an object at all is a failure in the table further down.
        QTest::newRow("no content") << QByteArray(R"({"totalElements":0})") << 200;
        QTest::newRow("an empty page") << historyOf({}) << 200;
    }
    void emptyAnswers()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        m_h.server.on("POST", kHistory, riderReply(body, status));
        QVERIFY(openPage());
        QVERIFY(settled());
        QCOMPARE(m_page->pageLoad().state(), LoadState::empty);
        QVERIFY(m_page->content()->findChild<QWidget *>(u"historyOrdersEmptyPanel"_qs));
        // Nothing went wrong here, so there is no retry button, nor any other.
        QVERIFY(!m_page->content()->findChild<QPushButton *>());
    }

    void aFailureOffersRetryWithTheSameRequest_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("500") << QByteArray(R"({"message":"down"})") << 500;
        QTest::newRow("401") << QByteArray(R"({"message":"expired"})") << 401;
        // A status of 200 is not enough: a body of the wrong shape ends in the same error state as
        // a 500.
        QTest::newRow("not a page") << QByteArray(R"(["nope"])") << 200;
    }
    void aFailureOffersRetryWithTheSameRequest()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        m_h.server.on("POST", kHistory, riderReply(body, status));
        QVERIFY(openPage());
        QVERIFY(settled());
        QCOMPARE(m_page->pageLoad().state(), LoadState::error);
        QVERIFY(m_page->content()->findChild<QWidget *>(u"historyOrdersErrorPanel"_qs));
        // The server's own text stays out of the panel.
        for (const QLabel *label : m_page->content()->findChildren<QLabel *>())
            QVERIFY(!label->text().contains(u"down"_qs) && !label->text().contains(u"expired"_qs));
        // The new answer is held back, which keeps the page in its loading state long enough to be
        // looked at.
        m_h.server.on("POST", kHistory, riderReply(historyOf({offerJson("SO9", "DELIVERED")}), 200, true));
        QTest::mouseClick(m_page->content()->findChild<QPushButton *>(u"historyOrdersRetryButton"_qs), Qt::LeftButton);
        // Makes sure the retry has reached the server before the state is read.
        QVERIFY(m_h.server.waitForHeldReplies(1));
        QCOMPARE(m_page->pageLoad().state(), LoadState::loading);
        // While loading, the content widget is the skeleton itself, not a parent of it.
        QVERIFY(m_page->content()->objectName() == u"historyOrdersSkeleton"_qs);
        m_h.server.releaseHeldReplies();
        QTRY_COMPARE(m_page->pageLoad().state(), LoadState::content);
        const auto asked = m_h.requests(kHistory);
        QCOMPARE(asked.size(), qsizetype(2));
        // Compares the raw bytes, so the retry must repeat the first request exactly.
        QCOMPARE(asked[1].body, asked[0].body);
        QCOMPARE(m_page->orders().first().orderId, u"SO9"_qs);
    }
};

QTEST_MAIN(HistoryOrdersPageTest)
#include "tst_history_orders_page.moc"
