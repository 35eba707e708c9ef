// Every loading page of the orders area: a load overtaken by a newer one never shows its answer, and a page
// closed while its answer is held neither crashes nor writes anything once the answer arrives.

#include "orders_tab_test_support.h"
#include "refund_pages_test_support.h"

#include "core/async/detached_task.h"
#include "core/auth/auth_interfaces.h"
#include "core/services/logistics_tracking.h"
#include "features/orders/presentation/order_rating_page.h"
#include "features/orders/presentation/orders_tab_page.h"
#include "features/orders/presentation/refund_detail_page.h"
#include "features/orders/presentation/seller_refund_review_page.h"
#include "features/orders/presentation/user_order_detail_page.h"
#include "features/orders/presentation/widgets/orders_tab_content.h"

#include "porlu/api/api/member_disputes_api.h"
#include "porlu/api/api/member_orders_api.h"
#include "porlu/api/api/products_api.h"
#include "porlu/api/api/reviews_api.h"
#include "porlu/api/api_client.h"

#include "app_localizations.h"

#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

using namespace porlu::core;
using namespace porlu::features::orders;
using porlu::test::cannedReply;
using porlu::test::orderPage;
using porlu::test::OrderWire;
using porlu::test::ProductWire;
using porlu::test::queryResultOf;
using porlu::test::requestsTo;
using porlu::test::runTask;

namespace {

// The pages are all opened for order O1, except the orders tab, which searches. Three of them
// share the buyer route, so a route must be registered per test and not once for all pages.
const QByteArray kBuyerDetail = "/orders/buyer/O1";
const QByteArray kSellerDetail = "/orders/seller/O1";
const QByteArray kSearch = "/orders/buyer/search";
const QByteArray kOrdersPageLoadsProduct = "/products/5001";
// Has its own order id, so its request is neither held back nor counted among the requests to a
// page's path.
const QByteArray kSentinel = "/orders/buyer/SENTINEL";

// No order and no title both give an empty text. A poll for a marker can therefore start before
// anything has loaded and simply goes on until the title appears.
QString titleOf(const std::optional<porlu::api::Order> &order)
{
    return order ? order->orderTitle.value_or(QString()) : QString();
}

QString titleOf(const std::optional<porlu::api::OrderQueryResult> &result)
{
    return result ? titleOf(result->order) : QString();
}

// One page of the table: how it is built, where it loads from, what answer it shows, how a reload begins.
struct PageCase {
    // Method and path must match the page's own request exactly; otherwise the held reply is never
    // asked for and waitForHeldReplies() fails.
    QByteArray method;
    QByteArray path;
    std::function<QByteArray(const std::string &marker)> answer;
    std::function<QWidget *(AppRouter &router)> make;
    // Reads the marker back out of the page's loaded data, so a test can tell which of several
    // answers the page kept.
    std::function<QString(QWidget *page)> shownMarker;
    std::function<LoadState(QWidget *page)> shown;
    std::function<void(QWidget *page)> reload;
};

// The marker travels as the order's title, the one field in which the answers "OLD", "NEW" and
// "LATE" differ.
QByteArray detailAnswer(const std::string &marker)
{
    return queryResultOf(OrderWire("O1").title(marker));
}

// The cast is unchecked, so this must be given a page built by make() of the same case. The load
// is started detached because the test has to go on while the answer is still awaited.
template<class Page>
void fetchAgain(QWidget *page)
{
    startDetached(static_cast<Page *>(page)->fetchOrder(), u"test.reload"_qs);
}

template<class Page>
LoadState shownOf(QWidget *page)
{
    return static_cast<Page *>(page)->shown();
}

// Chosen by the exact name used in the data rows; a name not matched above ends up at the orders
// tab. The lambdas may keep the locator by reference because it is a single instance that outlives
// them, and services are looked up when make() runs.
PageCase pageCase(const QString &name)
{
    ServiceLocator &locator = ServiceLocator::instance();
    if (name == u"user order detail"_qs) {
        return {
            "GET",
            kBuyerDetail,
            detailAnswer,
            [&locator](AppRouter &router) -> QWidget * {
                return new UserOrderDetailPage(router,
                                               UserOrderDetailPageServices{
                                                   .orders = locator.get<porlu::api::MemberOrdersApi>(),
                                                   .disputes = locator.get<porlu::api::MemberDisputesApi>(),
                                                   .tracking = locator.get<LogisticsTrackingService>(),
                                               },
                                               u"O1"_qs);
            },
            [](QWidget *page) { return titleOf(static_cast<UserOrderDetailPage *>(page)->order()); },
            shownOf<UserOrderDetailPage>,
            fetchAgain<UserOrderDetailPage>,
        };
    }
    // Uses the same route and answer as the user's order detail, but this page keeps the whole
    // query result, so the marker goes through the other titleOf() overload.
    if (name == u"refund detail"_qs) {
        return {
            "GET",
            kBuyerDetail,
            detailAnswer,
            [&locator](AppRouter &router) -> QWidget * {
                return new RefundDetailPage(router, locator.get<porlu::api::MemberOrdersApi>(), u"O1"_qs);
            },
            [](QWidget *page) { return titleOf(static_cast<RefundDetailPage *>(page)->queryResult()); },
            shownOf<RefundDetailPage>,
            fetchAgain<RefundDetailPage>,
        };
    }
    // The seller's detail is requested with POST although it loads data, so a GET route would not
    // catch it.
    if (name == u"seller refund review"_qs) {
        return {
            "POST",
            kSellerDetail,
            detailAnswer,
            [&locator](AppRouter &router) -> QWidget * {
                return new SellerRefundReviewPage(router, locator.get<porlu::api::MemberOrdersApi>(), u"O1"_qs);
            },
            [](QWidget *page) { return titleOf(static_cast<SellerRefundReviewPage *>(page)->orderDetail()); },
            shownOf<SellerRefundReviewPage>,
            fetchAgain<SellerRefundReviewPage>,
        };
    }
    // This page takes the products service besides the orders. The product route registered in
    // init() answers such a follow-up request, and the closed case counts how many were sent.
    if (name == u"order rating"_qs) {
        return {
            "GET",
            kBuyerDetail,
            detailAnswer,
            [&locator](AppRouter &router) -> QWidget * {
                return new OrderRatingPage(router,
                                           OrderRatingPageServices{
                                               .orders = locator.get<porlu::api::MemberOrdersApi>(),
                                               .reviews = locator.get<porlu::api::ReviewsApi>(),
                                               .products = locator.get<porlu::api::ProductsApi>(),
                                           },
                                           u"O1"_qs);
            },
            [](QWidget *page) { return titleOf(static_cast<OrderRatingPage *>(page)->order()); },
            shownOf<OrderRatingPage>,
            fetchAgain<OrderRatingPage>,
        };
    }
    // The orders tab: its first status tab loads on showing; the marker is the listed order's id.
    return {
        "POST",
        kSearch,
        [](const std::string &marker) { return orderPage({OrderWire(marker)}, true); },
        [](AppRouter &router) -> QWidget * { return new OrdersTabPage(router, porlu::test::ordersTabServices()); },
        [](QWidget *page) {
            // The state belongs to the view model and is kept per tab. The list is empty until the
            // first answer arrives, hence the check before first().
            const OrdersTabState &tab =
                static_cast<OrdersTabPage *>(page)->viewModel().tab(OrdersTabViewModel::kInitialTab);
            return tab.orders.isEmpty() ? QString() : tab.orders.first().id;
        },
        [](QWidget *page) {
            // Loading and error are shown by the tab's content widget and not by the page around
            // it.
            return static_cast<OrdersTabPage *>(page)->tabContent(OrdersTabViewModel::kInitialTab)->shown();
        },
        [](QWidget *page) {
            // The reload goes through the view model, the owner of the tab's loads, so it competes
            // with the first load in the way a user's refresh would.
            startDetached(
                static_cast<OrdersTabPage *>(page)->viewModel().loadTab(OrdersTabViewModel::kInitialTab, true),
                u"test.reload"_qs);
        },
    };
}

} // namespace

class OrdersPageLoadsTest : public QObject
{
    Q_OBJECT

    porlu::test::RefundPagesHarness m_h;
    // Counts errors that escaped a detached task. Such errors do not reach the test function by
    // themselves, so without the counter they would go unnoticed.
    int m_reported = 0;

    // Asked after the held answer was let go: once it is answered, the older answer has arrived and been dealt with.
    void awaitSentinel()
    {
        // Sends one more request through the same client and waits for it to finish. A failing
        // QVERIFY leaves just this helper, but the running test is still marked as failed.
        auto &orders = ServiceLocator::instance().get<porlu::api::MemberOrdersApi>();
        QVERIFY(runTask(orders.getOrderByBuyerWithHttpInfo(u"SENTINEL"_qs)).finished);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_h.initTestCase()); }

    // Runs before each data row, so routes and the error count of one row do not carry over into
    // the next.
    void init()
    {
        QVERIFY(m_h.init());
        m_reported = 0;
        // The handler holds this object, so cleanup() has to take it away again.
        setUncaughtErrorHandler([this](std::exception_ptr, const QString &) { ++m_reported; });
        m_h.server.on("GET", kOrdersPageLoadsProduct, cannedReply(ProductWire(5001).wire()));
        m_h.server.on("GET", kSentinel, cannedReply(queryResultOf(OrderWire("SENTINEL"))));
    }

    // Qt Test calls this after a failed row too. The handler is removed before the harness is torn
    // down, so errors raised during the teardown are not counted.
    void cleanup()
    {
        setUncaughtErrorHandler({});
        m_h.cleanup();
    }

    // A server that takes the request and never answers: after the answer limit a list and a detail say so in
    // words, with their retry, and the retry loads them.
    void aSilentServerSaysSo_data()
    {
        QTest::addColumn<QString>("page");
        QTest::newRow("a list: the orders tab") << u"orders tab"_qs;
        QTest::newRow("a detail: the user's order") << u"user order detail"_qs;
    }

    void aSilentServerSaysSo()
    {
        QFETCH(QString, page);
        porlu::api::ApiClient &client = porlu::api::ApiClient::defaultApiClient();
        // The default client is shared by all rows, so its limits are remembered first. The guard
        // puts them back even when a check returns early.
        const porlu::api::AnswerLimits limits = client.answerLimits();
        // Must stay well below the five seconds a QTRY macro waits by default, or the error state
        // would come too late for the check.
        client.setAnswerLimits({.read = std::chrono::milliseconds(1500), .write = std::chrono::milliseconds(1500)});
        const auto restoreLimits = qScopeGuard([&client, limits] { client.setAnswerLimits(limits); });
        const PageCase c = pageCase(page);
        // The last argument makes the server hold the reply until releaseHeldReplies(), which
        // plays the silent server.
        m_h.server.on(c.method, c.path, cannedReply(c.answer("LATE"), 200, true));
        // Declared after the guard and therefore destroyed before it, so the page is gone by the
        // time the limits are restored, also on an early return.
        std::unique_ptr<QWidget> shown(c.make(m_h.router()));
        shown->resize(900, 900);
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
        // Proves that the request reached the server, so the error that follows comes from the
        // waiting time and not from a failed connection.
        QVERIFY(m_h.server.waitForHeldReplies(1));
        QTRY_COMPARE(c.shown(shown.get()), LoadState::error);
        const auto &l = porlu::l10n::catalogue();
        // Only visible labels count, since a page may hold the text in a part it is not showing.
        // The text may be embedded in a longer sentence.
        const auto saysSo = [&shown, &l] {
            const auto labels = shown->findChildren<QLabel *>();
            return std::any_of(labels.cbegin(), labels.cend(), [&l](const QLabel *label) {
                return label->isVisible() && label->text().contains(l.failureServerTimedOut());
            });
        };
        // Polled, because the label may appear a moment after the state has changed to error.
        QTRY_VERIFY(saysSo());
        QPushButton *retry = nullptr;
        // The button is found by its visible text, so the page has to use this same catalogue
        // entry for its retry.
        for (QPushButton *button : shown->findChildren<QPushButton *>()) {
            if (button->isVisible() && button->text() == l.walletRetry())
                retry = button;
        }
        QVERIFY(retry);

        // The late answer is let go before the route is changed, so the retry is the request that
        // gets "NEW". "LATE" has to stay out of the page.
        m_h.server.releaseHeldReplies();
        m_h.server.on(c.method, c.path, cannedReply(c.answer("NEW")));
        QTest::mouseClick(retry, Qt::LeftButton);
        QTRY_COMPARE(c.shownMarker(shown.get()), u"NEW"_qs);
        QCOMPARE(c.shown(shown.get()), LoadState::content);
        QCOMPARE(m_reported, 0);
    }

    void loads_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("closed");
        // Five pages with two endings each make ten rows. The names must match those pageCase()
        // compares with.
        for (const QString &page : {u"user order detail"_qs, u"refund detail"_qs, u"seller refund review"_qs,
                                    u"order rating"_qs, u"orders tab"_qs}) {
            QTest::newRow(qPrintable(page + u": overtaken"_qs)) << page << false;
            QTest::newRow(qPrintable(page + u": closed while loading"_qs)) << page << true;
        }
    }

    void loads()
    {
        QFETCH(QString, page);
        QFETCH(bool, closed);
        const PageCase c = pageCase(page);
        // The first load gets "OLD", held back, so the test decides when it arrives.
        m_h.server.on(c.method, c.path, cannedReply(c.answer("OLD"), 200, true));
        std::unique_ptr<QWidget> shown(c.make(m_h.router()));
        shown->resize(900, 900);
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
        // Without this wait the page could be closed or reloaded before its request was out, and
        // nothing would be overtaken.
        QVERIFY(m_h.server.waitForHeldReplies(1));
        QCOMPARE(c.shown(shown.get()), LoadState::loading);

        if (closed) {
            // Taken before closing, as a baseline: the page may have asked for the product
            // already, and what matters is that the number does not grow.
            const auto productRequests = requestsTo(m_h.server, kOrdersPageLoadsProduct).size();
            // Destroys the page while its load is still waiting; the answer released next finds no
            // page to write to.
            shown.reset();
            m_h.server.releaseHeldReplies();
            awaitSentinel();
            // Nothing of the closed page ran on: no further step of its load went out, and nothing was reported.
            QCOMPARE(requestsTo(m_h.server, kOrdersPageLoadsProduct).size(), productRequests);
            QCOMPARE(m_reported, 0);
            return;
        }

        // The route now answers at once, while the first reply is still held, so the second load
        // finishes before the first.
        m_h.server.on(c.method, c.path, cannedReply(c.answer("NEW")));
        c.reload(shown.get());
        QTRY_COMPARE(c.shownMarker(shown.get()), u"NEW"_qs);
        // Waited for separately, because the data may be in place before the page leaves its
        // loading state.
        QTRY_VERIFY(c.shown(shown.get()) != LoadState::loading);
        // Now the overtaken answer arrives last. If it were accepted, the marker would turn back
        // to "OLD".
        m_h.server.releaseHeldReplies();
        awaitSentinel();
        QCOMPARE(c.shownMarker(shown.get()), u"NEW"_qs);
        QVERIFY(c.shown(shown.get()) != LoadState::loading);
        // The first load and the reload make two requests. A third would mean that the late answer
        // had started another load.
        QCOMPARE(requestsTo(m_h.server, c.path).size(), 2);
        QCOMPARE(m_reported, 0);
    }
};

// The pages are real widgets that are shown, and their loads need a running event loop; the
// application object made here provides both.
QTEST_MAIN(OrdersPageLoadsTest)
#include "tst_orders_page_loads.moc"
