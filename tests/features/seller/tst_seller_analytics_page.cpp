// The seller's sales analysis: the analytics record read from the server's record and from its own JSON
// form, the texts of its numbers, the three tab pages with their stat cards, the trend card and the top
// products, and the app-wide value: computed once and shown again without a request, a failure shown with
// Retry and not kept, and a fresh value for the next seller.
#include "seller_tools_test_support.h"

#include "features/seller/domain/analytics_data.h"
#include "features/seller/presentation/analytics/seller_analytics_page.h"
#include "features/seller/presentation/analytics/seller_analytics_provider.h"

#include "api_barrier.h"

#include "core/auth/auth_interfaces.h"
#include "core/auth/auth_state.h"
#include "core/auth/sign_out_clean_ups.h"

#include "porlu/api/json.h"
#include "porlu/api/model/store_analytics_dto.h"

#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>

#include <stdexcept>

using namespace porlu::core;
using namespace porlu::features::seller;
using porlu::api::Json;
using porlu::test::CannedReply;

namespace {

const QByteArray kAnalytics = "/stores/analytics";

// The figures agree with one another: 1234.5 over 12 orders is 102.875, 52 active and 1 inactive
// products make 53, and 1234.5 over 3 + 4 customers is about 176.36.
const QByteArray kFullRecord =
    R"({"salesStats":{"totalSales":1234.5,"totalSalesByCurrency":{"USDT":1234.5},"totalOrders":12,)"
    R"("averageOrderValue":102.875},"productStats":{"totalProducts":53,"averageRating":4.3,"activeProducts":52,)"
    R"("inactiveProducts":1},"customerStats":{"newCustomers":3,"returningCustomers":4,"averageCustomerValue":176.36}})";

// Goes the way a reply does, from text to the wire record to the page's figures. A body that gives
// no record throws here, so the optional is not read while empty.
AnalyticsData recordOf(const QByteArray &json)
{
    const auto record = porlu::api::StoreAnalyticsDTO::fromJson(porlu::api::parseJson(json.toStdString()));
    if (!record)
        throw std::runtime_error("not a StoreAnalyticsDTO");
    return AnalyticsData::fromStoreAnalytics(*record);
}

// Each card names its value label alike, so the card is found by its key first. A missing root or
// card gives an empty text, which fails the comparison instead of crashing.
QString statValue(const QWidget *root, const QString &key)
{
    const QWidget *card = root ? root->findChild<QWidget *>(u"sellerAnalyticsStat_"_qs + key) : nullptr;
    return porlu::test::shownText(card, u"sellerAnalyticsStatValue"_qs);
}

} // namespace

// Tests the page together with the provider behind it. The provider lives in the service locator
// and not in the page, so a test can close the page, open another and see what was kept. The fake
// server listens for the whole run, while services, sign-in, replies and recorded requests are set
// up again around each test.
class SellerAnalyticsPageTest : public QObject
{
    Q_OBJECT

    porlu::test::SellerToolsHarness m_h;
    // Resetting it plays the user leaving the page while the provider lives on.
    std::unique_ptr<SellerAnalyticsPage> m_page;

    // Looked up on each call, since init() sets the services up again for each test and a stored
    // reference could outlive its provider.
    SellerAnalyticsProvider &provider() { return m_h.locator().get<SellerAnalyticsProvider>(); }

    // Returns once the window is exposed, which says nothing about the load. Callers then wait for
    // the content or failure state, or check at once when the value should already be there.
    SellerAnalyticsPage *openPage()
    {
        m_page = std::make_unique<SellerAnalyticsPage>(provider(), std::function<void()>());
        m_page->resize(900, 900);
        m_page->show();
        if (!QTest::qWaitForWindowExposed(m_page.get()))
            return nullptr;
        return m_page.get();
    }

    // Waits for the content state, so it is also the point after which m_page->content() can be
    // read.
    bool showsContent() const
    {
        return porlu::test::waitFor(
            [this] { return m_page && m_page->shown() == SellerAnalyticsPage::Shown::content; });
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_h.initialise()); }

    // Signs in as user 42 explicitly, because the provider's value belongs to a user id: the tests
    // of a changed seller sign in 43 against it.
    void init()
    {
        QVERIFY(m_h.start());
        m_h.locator().get<AuthState>().login(porlu::test::makeJwt(42, 3600, u"SELLER"_qs), u"42"_qs, u"SELLER"_qs);
    }

    void cleanup()
    {
        // The page was built on a reference to the provider, so it goes before the services are
        // torn down.
        m_page.reset();
        m_h.stop();
    }

    void theServersRecordBecomesTheFigures_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected"); // the record's own JSON form
        // The texts are compared whole, so the order of keys and the form of numbers count too.
        // The active and inactive product counts and the sums by currency have no place in the
        // result, and returningCustomers comes out as repeatCustomers.
        QTest::newRow("every record")
            << kFullRecord
            << uR"({"totalSales":1234.5,"totalOrders":12,"averageOrderValue":102.875,"totalProducts":53,)"
               uR"("averageRating":4.3,"newCustomers":3,"repeatCustomers":4,"averageCustomerValue":176.36,)"
               uR"("salesTrend":[],"topProducts":[]})"_qs;
        QTest::newRow("no records at all")
            << QByteArray("{}")
            << uR"({"totalSales":0.0,"totalOrders":0,"averageOrderValue":0.0,"totalProducts":0,"averageRating":0.0,)"
               uR"("newCustomers":0,"repeatCustomers":0,"averageCustomerValue":0.0,"salesTrend":[],"topProducts":[]})"_qs;
        // The integer 80 has to come out as the real 80.0, while counts stay without a decimal
        // point. An empty section reads like an absent one.
        QTest::newRow("records without fields, an integer total")
            << QByteArray(
                   R"({"salesStats":{"totalSales":80},"productStats":{},"customerStats":{"returningCustomers":2}})")
            << uR"({"totalSales":80.0,"totalOrders":0,"averageOrderValue":0.0,"totalProducts":0,"averageRating":0.0,)"
               uR"("newCustomers":0,"repeatCustomers":2,"averageCustomerValue":0.0,"salesTrend":[],"topProducts":[]})"_qs;
    }
    void theServersRecordBecomesTheFigures()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const AnalyticsData data = recordOf(json);
        QCOMPARE(QString::fromStdString(porlu::api::dumpJson(data.toJson())), expected);
        // Writing the figures and reading them back must give an equal value, so a field added to
        // one direction alone breaks this.
        QCOMPARE(AnalyticsData::fromJson(data.toJson()), data);
    }

    void theJsonFormsReadingRules_data()
    {
        // Rows with `readable` false carry zeros in the last three columns as mere fillers: the
        // test returns before comparing them.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<qint64>("orders");
        QTest::addColumn<double>("sales");
        QTest::addColumn<int>("products");
        QTest::newRow("absent and null give 0")
            << QByteArray(R"({"totalOrders":null})") << true << qint64(0) << 0.0 << 0;
        QTest::newRow("an integer real") << QByteArray(R"({"totalSales":7,"totalOrders":3})") << true << qint64(3)
                                         << 7.0 << 0;
        // An empty object counts as a product, so the list has 2 entries.
        QTest::newRow("lists of objects") << QByteArray(R"({"topProducts":[{"name":"A"},{}],"salesTrend":[{"day":1}]})")
                                          << true << qint64(0) << 0.0 << 2;
        // The rule works one way: the integer 7 is accepted for a real, but 3.0 is refused for an
        // integer even though its value is whole.
        QTest::newRow("a real where an integer belongs")
            << QByteArray(R"({"totalOrders":3.0})") << false << qint64(0) << 0.0 << 0;
        QTest::newRow("a text where a number belongs")
            << QByteArray(R"({"totalSales":"12"})") << false << qint64(0) << 0.0 << 0;
        QTest::newRow("a list item that is no object")
            << QByteArray(R"({"salesTrend":[1]})") << false << qint64(0) << 0.0 << 0;
        QTest::newRow("not an object") << QByteArray("[]") << false << qint64(0) << 0.0 << 0;
    }
    void theJsonFormsReadingRules()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, readable);
        QFETCH(qint64, orders);
        QFETCH(double, sales);
        QFETCH(int, products);
        const Json value = porlu::api::parseJson(json.toStdString());
        if (!readable) {
            // Passes on std::invalid_argument alone; no exception, or one of an unrelated type,
            // fails the row.
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument, AnalyticsData::fromJson(value));
            return;
        }
        const AnalyticsData data = AnalyticsData::fromJson(value);
        QCOMPARE(data.totalOrders, orders);
        QCOMPARE(data.totalSales, sales);
        QCOMPARE(data.topProducts.size(), products);
    }

    void numbersInTheirPlainForm_data()
    {
        // Reals take the shortest digits that give the same value, with at least one decimal: 3.0
        // stays "3.0" and 102.875 is not rounded. Rounding to two decimals belongs to amounts of
        // money.
        QTest::addColumn<double>("real");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << u"0.0"_qs;
        QTest::newRow("a half") << 12.5 << u"12.5"_qs;
        QTest::newRow("whole") << 3.0 << u"3.0"_qs;
        QTest::newRow("shortest") << 102.875 << u"102.875"_qs;
        QTest::newRow("a tenth") << 0.1 << u"0.1"_qs;
    }
    void numbersInTheirPlainForm()
    {
        QFETCH(double, real);
        QFETCH(QString, text);
        QCOMPARE(analyticsRealText(real), text);
        QCOMPARE(analyticsIntegerText(12), u"12"_qs);
        QCOMPARE(analyticsIntegerText(0), u"0"_qs);
    }

    void thePageShowsTheServersFigures()
    {
        m_h.server.onJson("GET", kAnalytics, kFullRecord);
        QVERIFY(openPage());
        QVERIFY(showsContent());
        // One request feeds all three tabs.
        QCOMPARE(m_h.requests(kAnalytics).size(), 1);
        const auto &l = porlu::test::catalog();
        QCOMPARE(m_page->tabBar()->count(), 3);
        QCOMPARE(m_page->tabBar()->tabText(0), l.analyticsSales());
        QCOMPARE(m_page->tabBar()->tabText(1), l.analyticsProducts());
        QCOMPARE(m_page->tabBar()->tabText(2), l.analyticsCustomers());
        SellerAnalyticsContent *content = m_page->content();
        QVERIFY(content);
        // The tab pages are read by index without switching to them, since their widgets exist
        // before they are shown.
        QWidget *sales = content->widget(0);
        QCOMPARE(statValue(sales, u"totalSales"_qs), u"1,234.50 USDT"_qs);
        QCOMPARE(statValue(sales, u"totalOrders"_qs), u"12"_qs);
        // The average 102.875 is rounded to two decimals as 102.88, and amounts carry the
        // currency. The rating below keeps its plain form, 4.3.
        QCOMPARE(statValue(sales, u"averageOrderValue"_qs), u"102.88 USDT"_qs);
        QCOMPARE(porlu::test::shownText(sales->findChild<QWidget *>(u"sellerAnalyticsStat_totalSales"_qs),
                                        u"sellerAnalyticsStatLabel"_qs),
                 l.sellerAnalyticsTotalSales());
        // The record carries no trend and no ranking.
        QVERIFY(sales->findChild<QWidget *>(u"sellerAnalyticsNoSalesTrend"_qs));
        QVERIFY(sales->findChild<QWidget *>(u"sellerAnalyticsNoTopProducts"_qs));
        QWidget *products = content->widget(1);
        QCOMPARE(statValue(products, u"totalProducts"_qs), u"53"_qs);
        QCOMPARE(statValue(products, u"averageRating"_qs), u"4.3"_qs);
        QVERIFY(products->findChild<QWidget *>(u"sellerAnalyticsNoTopProducts"_qs));
        QWidget *customers = content->widget(2);
        QCOMPARE(statValue(customers, u"newCustomers"_qs), u"3"_qs);
        QCOMPARE(statValue(customers, u"repeatCustomers"_qs), u"4"_qs);
        QCOMPARE(statValue(customers, u"averageCustomerValue"_qs), u"176.36 USDT"_qs);
        // Checks that the tab bar drives the content, as the figures above were read without it.
        m_page->tabBar()->setCurrentIndex(2);
        QCOMPARE(content->currentIndex(), 2);
    }

    // Ranked products sent beside the record are shown; entries that are no objects, or a key that holds no
    // list, are left out rather than failing the figures.
    void rankedProductsBesideTheRecord_data()
    {
        QTest::addColumn<QByteArray>("ranking");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("two products") << QByteArray(
            R"([{"name":"Kettle","sales":4,"revenue":74},{"name":"Tea","sales":1,"revenue":3.2}])")
                                      << QStringList{u"Kettle"_qs, u"Tea"_qs};
        // The 7 is skipped and leaves no gap, so Kettle is entry 0.
        QTest::newRow("entries that are no objects")
            << QByteArray(R"([7,{"name":"Kettle","sales":4,"revenue":74}])") << QStringList{u"Kettle"_qs};
        QTest::newRow("no list") << QByteArray(R"("none")") << QStringList();
    }
    void rankedProductsBesideTheRecord()
    {
        QFETCH(QByteArray, ranking);
        QFETCH(QStringList, names);
        QByteArray record = kFullRecord;
        // Takes off the record's closing brace so that topProducts can be added as one more key,
        // with the brace put back after it. This needs kFullRecord to end in that brace.
        record.chop(1);
        m_h.server.onJson("GET", kAnalytics, record + R"(,"topProducts":)" + ranking + "}");
        QVERIFY(openPage());
        QVERIFY(showsContent());
        QWidget *sales = m_page->content()->widget(0);
        QCOMPARE(statValue(sales, u"totalOrders"_qs), u"12"_qs);
        // The note about missing products must appear exactly when no name is expected, so the two
        // can't be shown together.
        QCOMPARE(sales->findChild<QWidget *>(u"sellerAnalyticsNoTopProducts"_qs) != nullptr, names.isEmpty());
        for (int i = 0; i < names.size(); ++i) {
            QWidget *entry = sales->findChild<QWidget *>(u"sellerAnalyticsTopProduct_%1"_qs.arg(i));
            QVERIFY(entry);
            QCOMPARE(porlu::test::shownText(entry, u"sellerAnalyticsTopProductName"_qs), names[i]);
        }
        // Both rows with products start with Kettle at 4 sales and revenue 74, hence the fixed
        // figures "4" and "74.00".
        if (!names.isEmpty())
            QCOMPARE(porlu::test::shownText(sales->findChild<QWidget *>(u"sellerAnalyticsTopProduct_0"_qs),
                                            u"sellerAnalyticsTopProductFigures"_qs),
                     porlu::test::catalog().sellerAnalyticsProductSalesRevenue(u"4"_qs, u"74.00"_qs));
    }

    void zerosReadAsZeros()
    {
        // An empty object is a valid answer and gives zeros, unlike an empty body, which is a
        // failure in aFailedLoadShowsTheFailureViewAndRetries().
        m_h.server.onJson("GET", kAnalytics, "{}");
        QVERIFY(openPage());
        QVERIFY(showsContent());
        QWidget *sales = m_page->content()->widget(0);
        QCOMPARE(statValue(sales, u"totalSales"_qs), u"0.00 USDT"_qs);
        QCOMPARE(statValue(sales, u"totalOrders"_qs), u"0"_qs);
        QCOMPARE(statValue(m_page->content()->widget(1), u"averageRating"_qs), u"0.0"_qs);
    }

    void aTrendAndRankedProductsFromTheJsonForm()
    {
        // The server's record has no trend, so this test builds the content widget straight from
        // the JSON form, without page, provider or request. Of the 12 points only their number is
        // shown, beside the note that stands where a chart would.
        Json trend = Json::array();
        for (int i = 0; i < 12; ++i)
            trend.push_back(Json{{"day", i}});
        const Json json = {
            {"salesTrend", trend},
            {"topProducts", Json::array({Json::object(), Json{{"name", "Oolong tea"}, {"sales", 5}, {"revenue", 12.5}},
                                         Json{{"name", "Kettle"}, {"revenue", 30}}})}};
        const AnalyticsData data = AnalyticsData::fromJson(json);
        SellerAnalyticsContent content(data);
        content.resize(800, 1600);
        const auto &l = porlu::test::catalog();
        QWidget *sales = content.widget(0);
        QCOMPARE(porlu::test::shownText(sales, u"sellerAnalyticsSalesTrendPoints"_qs),
                 l.sellerAnalyticsDataPointCount(12));
        QCOMPARE(porlu::test::shownText(sales, u"sellerAnalyticsSalesTrendNoChart"_qs),
                 l.sellerAnalyticsChartTemporarilyDisabled());
        QVERIFY(!sales->findChild<QWidget *>(u"sellerAnalyticsNoSalesTrend"_qs));
        // The empty object comes first and takes the text for an unavailable name, 0 sales and
        // 0.00 revenue. Kettle has no sales key and also shows 0.
        const QStringList names = {l.sellerAnalyticsProductNameUnavailable(), u"Oolong tea"_qs, u"Kettle"_qs};
        // Revenues read as every amount does, with the currency's two decimals ("Revenue: 27.2 USDT" before).
        const QStringList figures = {l.sellerAnalyticsProductSalesRevenue(u"0"_qs, u"0.00"_qs),
                                     l.sellerAnalyticsProductSalesRevenue(u"5"_qs, u"12.50"_qs),
                                     l.sellerAnalyticsProductSalesRevenue(u"0"_qs, u"30.00"_qs)};
        // The sales and products tabs both list the ranking, in the order given.
        for (int page : {0, 1}) {
            for (int i = 0; i < 3; ++i) {
                QWidget *entry = content.widget(page)->findChild<QWidget *>(u"sellerAnalyticsTopProduct_%1"_qs.arg(i));
                QVERIFY(entry);
                QCOMPARE(porlu::test::shownText(entry, u"sellerAnalyticsTopProductName"_qs), names[i]);
                QCOMPARE(porlu::test::shownText(entry, u"sellerAnalyticsTopProductFigures"_qs), figures[i]);
            }
        }
        // Pins the wording of the English text. The revenue goes in as the text it is given, so
        // rounding to 12.50 has to happen before this call.
        QCOMPARE(l.sellerAnalyticsProductSalesRevenue(u"5"_qs, u"12.5"_qs), u"Sales: 5 | Revenue: 12.5 USDT"_qs);
    }

    void aFailedLoadShowsTheFailureViewAndRetries_data()
    {
        // Qt Test runs this function before init(), so the texts depend on the locale that
        // initTestCase() has already set.
        const auto &l = porlu::test::catalog();
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        // A message in the error body is shown to the seller as it is; the other rows fall back to
        // the general text.
        QTest::newRow("the server's message")
            << 500 << QByteArray(R"({"message":"Store not found"})") << u"Store not found"_qs;
        QTest::newRow("a failure without one") << 502 << QByteArray("Bad gateway") << l.sellerAnalyticsUnavailable();
        // A success status is not enough: without a body there is no record, and zeros would pass
        // for real figures.
        QTest::newRow("an empty answer") << 200 << QByteArray() << l.sellerAnalyticsUnavailable();
        QTest::newRow("no content") << 204 << QByteArray() << l.sellerAnalyticsUnavailable();
        // A value of the wrong type fails the whole load instead of reading as 0, be it a text, a
        // real such as 2.5 for a count, or a list for a section.
        QTest::newRow("a text for a count")
            << 200 << QByteArray(R"({"salesStats":{"totalOrders":"many"}})") << l.sellerAnalyticsUnavailable();
        QTest::newRow("a real for a count")
            << 200 << QByteArray(R"({"customerStats":{"newCustomers":2.5}})") << l.sellerAnalyticsUnavailable();
        QTest::newRow("a text for a sum")
            << 200 << QByteArray(R"({"productStats":{"averageRating":"4.5"}})") << l.sellerAnalyticsUnavailable();
        QTest::newRow("a record that is no object")
            << 200 << QByteArray(R"({"salesStats":[]})") << l.sellerAnalyticsUnavailable();
        QTest::newRow("no JSON") << 200 << QByteArray("<html>") << l.sellerAnalyticsUnavailable();
    }
    void aFailedLoadShowsTheFailureViewAndRetries()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        m_h.server.on("GET", kAnalytics, CannedReply{status, body});
        QVERIFY(openPage());
        QTRY_COMPARE(m_page->shown(), SellerAnalyticsPage::Shown::failure);
        QVERIFY(!m_page->content());
        QWidget *failure = m_page->findChild<QWidget *>(u"sellerAnalyticsFailure"_qs);
        QVERIFY(failure);
        QCOMPARE(porlu::test::shownText(failure, u"frontstageStatePanelTitle"_qs),
                 porlu::test::catalog().sellerAnalyticsLoadFailedTitle());
        QCOMPARE(porlu::test::shownText(failure, u"frontstageStatePanelMessage"_qs), message);
        // The good answer must be registered before the click, as the retry asks at once.
        m_h.server.onJson("GET", kAnalytics, kFullRecord);
        auto *retry = failure->findChild<QPushButton *>(u"sellerAnalyticsRetryButton"_qs);
        QVERIFY(retry);
        QTest::mouseClick(retry, Qt::LeftButton);
        QVERIFY(showsContent());
        // One request for the failed load and one for the retry: the page does not ask again by
        // itself.
        QCOMPARE(m_h.requests(kAnalytics).size(), 2);
        QCOMPARE(statValue(m_page->content()->widget(0), u"totalOrders"_qs), u"12"_qs);
    }

    void aKeptValueShowsAgainWithoutARequest()
    {
        m_h.server.onJson("GET", kAnalytics, kFullRecord);
        QVERIFY(openPage());
        QVERIFY(showsContent());
        m_page.reset();
        // The answer changes to 99 orders, so a second request would show in the figures as well
        // as in the count.
        m_h.server.onJson("GET", kAnalytics, R"({"salesStats":{"totalOrders":99}})");
        QVERIFY(openPage());
        // Compared without waiting: a kept value has to be there as soon as the page opens.
        QCOMPARE(m_page->shown(), SellerAnalyticsPage::Shown::content);
        // The count is taken after the barrier, since a stray request might not have reached the
        // server yet if it were read at once.
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QCOMPARE(m_h.requests(kAnalytics).size(), 1);
        QCOMPARE(statValue(m_page->content()->widget(0), u"totalOrders"_qs), u"12"_qs);
    }

    void aFailureIsNotKept()
    {
        m_h.server.onJson("GET", kAnalytics, R"({"message":"down"})", 500);
        QVERIFY(openPage());
        QTRY_COMPARE(m_page->shown(), SellerAnalyticsPage::Shown::failure);
        m_page.reset();
        m_h.server.onJson("GET", kAnalytics, kFullRecord);
        QVERIFY(openPage());
        QVERIFY(showsContent());
        // The second visit asks again, where a kept value would have left the count at 1.
        QCOMPARE(m_h.requests(kAnalytics).size(), 2);
    }

    void skeletonWhileTheValueIsComputed()
    {
        // A held reply keeps the request open until it is released, so the state in between can be
        // checked without depending on timing.
        CannedReply held{200, kFullRecord};
        held.held = true;
        m_h.server.on("GET", kAnalytics, held);
        QVERIFY(openPage());
        // Makes sure the request has arrived; otherwise the skeleton might be seen before any load
        // had begun.
        QVERIFY(m_h.server.waitForHeldReplies(1));
        QCOMPARE(m_page->shown(), SellerAnalyticsPage::Shown::skeleton);
        QVERIFY(m_page->findChild<QWidget *>(u"sellerAnalyticsSkeleton"_qs));
        m_h.server.releaseHeldReplies();
        QVERIFY(showsContent());
    }

    void theNextSellerGetsFreshFigures_data()
    {
        QTest::addColumn<bool>("signOut"); // false: only another user id signs in
        QTest::newRow("sign-out, then another seller") << true;
        QTest::newRow("another seller's sign-in") << false;
    }
    void theNextSellerGetsFreshFigures()
    {
        QFETCH(bool, signOut);
        m_h.server.onJson("GET", kAnalytics, kFullRecord);
        QVERIFY(openPage());
        QVERIFY(showsContent());
        // The page is closed before the seller changes, so the next request can come from the
        // reopened page alone.
        m_page.reset();
        if (signOut) {
            QVERIFY(porlu::test::runTask(m_h.locator().get<IAuthService>().logout()).ok());
            QCOMPARE(provider().status(), SellerAnalyticsProvider::Status::idle);
        }
        m_h.locator().get<AuthState>().login(porlu::test::makeJwt(43, 3600, u"SELLER"_qs), u"43"_qs, u"SELLER"_qs);
        // Idle rather than loading: the change of user drops the value but fetches nothing until a
        // page opens.
        QCOMPARE(provider().status(), SellerAnalyticsProvider::Status::idle);
        QVERIFY(!provider().value());
        m_h.server.onJson("GET", kAnalytics, R"({"salesStats":{"totalSales":9.5,"totalOrders":1}})");
        QVERIFY(openPage());
        QVERIFY(showsContent());
        // One request for each seller. A value left from the first would show 12 orders and keep
        // the count at 1.
        QCOMPARE(m_h.requests(kAnalytics).size(), 2);
        QCOMPARE(statValue(m_page->content()->widget(0), u"totalSales"_qs), u"9.50 USDT"_qs);
        QCOMPARE(statValue(m_page->content()->widget(0), u"totalOrders"_qs), u"1"_qs);
    }

    void theSameSellerKeepsTheValue()
    {
        m_h.server.onJson("GET", kAnalytics, kFullRecord);
        QVERIFY(openPage());
        QVERIFY(showsContent());
        // The same account again (a new token of the same user) keeps what is shown.
        m_h.locator().get<AuthState>().login(porlu::test::makeJwt(42, 7200, u"SELLER"_qs), u"42"_qs, u"SELLER"_qs);
        // The value is tied to the user id and not to the token, so the open page neither reloads
        // nor falls back to the skeleton.
        QCOMPARE(provider().status(), SellerAnalyticsProvider::Status::data);
        QCOMPARE(m_page->shown(), SellerAnalyticsPage::Shown::content);
    }

    void closedWhileComputingKeepsTheAnswerForTheNextVisit()
    {
        CannedReply held{200, kFullRecord};
        held.held = true;
        m_h.server.on("GET", kAnalytics, held);
        QVERIFY(openPage());
        QVERIFY(m_h.server.waitForHeldReplies(1));
        // The request belongs to the provider, so destroying the page does not cancel it, and its
        // answer must not reach for the page that is gone.
        m_page.reset();
        m_h.server.releaseHeldReplies();
        QTRY_COMPARE(provider().status(), SellerAnalyticsProvider::Status::data);
        QVERIFY(openPage());
        QCOMPARE(m_page->shown(), SellerAnalyticsPage::Shown::content);
        // Still the first request: the new page takes the answer that came in between the two
        // visits.
        QCOMPARE(m_h.requests(kAnalytics).size(), 1);
    }

    void aSignOutDuringTheComputationDropsItsAnswer()
    {
        CannedReply held{200, kFullRecord};
        held.held = true;
        m_h.server.on("GET", kAnalytics, held);
        QVERIFY(openPage());
        QVERIFY(m_h.server.waitForHeldReplies(1));
        // Runs the clean-ups directly, with the page open and the request still held, so the
        // answer comes back after the value was dropped.
        runSignOutCleanUps();
        m_h.server.releaseHeldReplies();
        // The checks below expect that nothing changed, so they would pass too early if they ran
        // before the late answer had arrived.
        QVERIFY(porlu::test::crossApiBarrier(m_h.server));
        QCOMPARE(provider().status(), SellerAnalyticsProvider::Status::idle);
        QVERIFY(!provider().value());
        // The page stays on the skeleton: the dropped answer brings up neither figures nor a
        // failure.
        QCOMPARE(m_page->shown(), SellerAnalyticsPage::Shown::skeleton);
    }
};

QTEST_MAIN(SellerAnalyticsPageTest)
#include "tst_seller_analytics_page.moc"
