// Placing an order of 20 lines of one store on the checkout page against the fake marketplace server: from
// "Confirm payment" to the submit request, against the same requests sent one after another by a bare
// ApiClient, side by side in one run. The page's own work between the answers may cost at most half again
// the requests themselves.
#include "auth_test_support.h"
#include "bench_mode.h"
#include "checkout_test_support.h"

#include "core/async/detached_task.h"
#include "core/router/app_router.h"
#include "core/router/page_registry.h"
#include "core/router/router_view.h"
#include "core/router/routes.h"
#include "core/services/user_preferences.h"
#include "core/utils/logger_config.h"
#include "features/checkout/checkout_feature.h"
#include "features/checkout/presentation/pages/checkout_page.h"

#include "porlu/api/api_client.h"
#include "porlu/api/json.h"
#include "porlu/api/json_parse.h"
#include "porlu/config/app_settings.h"

#include "localizations_scope.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <memory>
#include <string>

using namespace porlu;
using api::Json;

namespace {

constexpr int kLines = 20;

using test::wire;
using test::checkoutWire::checkoutLine;

// The product behind line id - 500: 5 in stock, no currency of its own.
Json product(qint64 id)
{
    // Product 501 is titled "Product 1". The price of 5 is also the factor in the plan's total, so
    // change the two together.
    return test::ProductWire(id)
        .title("Product " + std::to_string(id - 500))
        .description("")
        .price(5)
        .stock(10)
        .with("currency", nullptr);
}

// One group of seller 1002 holding every line.
QByteArray plan()
{
    Json items = Json::array();
    for (qint64 id = 1; id <= kLines; ++id)
        items.push_back({{"cartItemId", id}, {"productId", 500 + id}});
    const Json group = {{"groupId", "G1"},   {"sellerId", 1002},    {"sellerName", "Mumu"}, {"addressId", 7101},
                        {"canSubmit", true}, {"canCheckout", true}, {"canMerge", true},     {"items", items}};
    // The total is 5 * 20 + 2 = 102 for 20 lines. Nothing is unmergeable, so the whole cart
    // becomes one order.
    return wire({{"groups", Json::array({group})},
                 {"unmergeableItems", Json::array()},
                 {"totalOrderCount", 1},
                 {"totalAmountUsdt", 5 * kLines + 2}});
}

// Registers a fixed answer for each path, whatever the request body says. The page and the bare
// client therefore get the same answers for the same requests, and the difference in time comes
// from the caller.
void cannedRoad(test::FakeMarketplaceServer &server)
{
    server.onJson("GET", "/auth/me", R"({"id":1001,"username":"buyer","role":"USER"})");
    for (qint64 id = 1; id <= kLines; ++id)
        server.onJson("GET", "/products/" + QByteArray::number(500 + id), wire(product(500 + id)));
    server.onJson("POST", "/orders/cart-checkout/plan", plan());
    server.onJson("POST", "/orders/checkout-preview",
                  wire({{"canSubmit", true},
                        {"canCheckout", true},
                        {"blockingReasons", Json::array()},
                        {"warnings", Json::array()},
                        {"pricing", {{"settlementCurrency", "USDT"}, {"orderAmountUsdt", 7}}}}));
    server.onJson(
        "POST", "/orders/cart-checkout/preview",
        wire({{"canSubmit", true}, {"canCheckout", true}, {"sellerId", 1002}, {"blockingReasons", Json::array()}}));
    server.onJson(
        "POST", "/orders/cart-checkout/submit",
        wire({{"success", true},
              {"orders", Json::array({{{"orderId", "SO1"}, {"sellerName", "Mumu"}, {"itemCount", kLines}}})}}));
}

// The route is taken by value so that it lives in the coroutine's frame; open() returns to its own
// work while this may still be suspended.
QCoro::Task<> pushRoute(core::AppRouter *router, core::PageRouteInfo route)
{
    co_await router->push(std::move(route));
}

// State shared by both benchmarks: the page run fills in what the bare run replays. The server is
// the first member, so it is destroyed last, after the view and the auth harness that use it.
struct Fixture {
    test::FakeMarketplaceServer server;
    test::AuthHarness auth;
    std::unique_ptr<core::RouterView> view;
    // What the last placed order sent, from the first preview to the submit.
    QList<test::RecordedRequest> sent;
    // The page's login, kept so the bare client can send the same Authorization header.
    QByteArray bearer;

    core::AppRouter &router() { return core::ServiceLocator::instance().get<core::AppRouter>(); }
    // The order matters: the server listens before its address goes into the settings, the auth
    // harness is set up before the locator is asked for services, and checkout is registered
    // before any route to it is pushed. The first failure returns false and main ends with 1.
    bool setUp()
    {
        if (!server.listen())
            return false;
        config::AppSettings::setApiBaseUrl(server.baseUrl());
        cannedRoad(server);
        // User 1001 here, in the /auth/me answer and in the stored preference must stay the same
        // user.
        const QString token = test::makeJwt(1001);
        bearer = "Bearer " + token.toUtf8();
        if (!auth.setUp(server, {{u"auth_token"_qs, token}}))
            return false;
        core::ServiceLocator &locator = core::ServiceLocator::instance();
        if (!test::runTask(locator.get<core::UserPreferences>().setUserId(1001)).ok())
            return false;
        features::checkout::registerCheckout(locator, core::PageRegistry::instance());
        view = std::make_unique<core::RouterView>(router());
        view->resize(900, 1400);
        view->show();
        return QTest::qWaitForWindowExposed(view.get()) && backToCart();
    }
    // Puts home and cart on the stack, two pages. The page benchmark depends on that: a stack of
    // size 1 can then only mean that the placed order replaced them.
    bool backToCart()
    {
        QList<core::PageRouteInfo> start;
        start.append(core::UserHomeRoute());
        start.append(core::CartRoute());
        return test::runTask(router().replaceAll(start)).ok();
    }
    // The current page may be the checkout itself or a widget that holds it. Returns null when it
    // is neither, so open() can poll it while the route is still being pushed.
    features::checkout::CheckoutPage *page() const
    {
        QWidget *top = view->currentPage();
        if (!top)
            return nullptr;
        if (auto *checkout = qobject_cast<features::checkout::CheckoutPage *>(top))
            return checkout;
        return top->findChild<features::checkout::CheckoutPage *>();
    }
    // Opens checkout with all 20 lines and waits up to 20 seconds until a plan is applied and the
    // digital lookups are done. Returns null on a timeout; the page belongs to the view, not to
    // the caller.
    features::checkout::CheckoutPage *open()
    {
        QList<Json> items;
        for (qint64 id = 1; id <= kLines; ++id)
            items.append(checkoutLine(id));
        core::startDetached(pushRoute(&router(), core::CheckoutRoute(items)), u"bench push"_qs);
        features::checkout::CheckoutPage *checkout = nullptr;
        const bool opened = QTest::qWaitFor(
            [&] {
                // Looked up anew on each pass, so no pointer from an earlier pass is kept.
                checkout = page();
                return checkout && checkout->appliedPlanCount() > 0 && checkout->digitalLookupsDone();
            },
            20000);
        return opened ? checkout : nullptr;
    }
    // Looks through everything recorded since the last clearRequests(), so a submit from an
    // earlier iteration would count too if the log were not cleared.
    bool submitted() const
    {
        for (const test::RecordedRequest &request : server.requests())
            if (request.path == "/orders/cart-checkout/submit")
                return true;
        return false;
    }
    // Keeps only the POSTs, in recorded order: GET lookups the page makes along the way are not
    // replayed by the bare client.
    QList<test::RecordedRequest> orderRequests() const
    {
        QList<test::RecordedRequest> found;
        for (const test::RecordedRequest &request : server.requests())
            if (request.method == "POST")
                found.append(request);
        return found;
    }
};

Fixture *g_fixture = nullptr;

void BM_CheckoutPage(benchmark::State &state)
{
    Fixture &f = *g_fixture;
    for (auto _ : state) {
        state.PauseTiming();
        features::checkout::CheckoutPage *checkout = f.open();
        auto *confirm = checkout ? checkout->findChild<QPushButton *>(u"checkoutConfirmPaymentButton"_qs) : nullptr;
        if (!confirm || !confirm->isEnabled()) {
            state.SkipWithError("the checkout page did not get ready");
            break;
        }
        QTest::qWait(50); // the opening's own requests are all answered
        // Must come after the wait and before the click. Opening requests left in the log would be
        // replayed as part of the order, and an old submit would end the measurement at once.
        f.server.clearRequests();
        state.ResumeTiming();
        // A plain event loop, as the program runs: QTest::qWaitFor sleeps between its passes, and the page and
        // the server share this thread.
        QEventLoop loop;
        QTimer watchdog;
        // Ends the loop after 20 seconds without a submit; the check after the loop then reports
        // the failure instead of hanging.
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, &loop, &QEventLoop::quit);
        // The loop is the context object, so this connection disappears with it at the end of the
        // iteration and never reaches a dead loop.
        QObject::connect(&f.server, &test::FakeMarketplaceServer::requestReceived, &loop,
                         [&loop](const http::HttpRequest &request) {
                             if (request.path == "/orders/cart-checkout/submit")
                                 loop.quit();
                         });
        watchdog.start(20000);
        QElapsedTimer clock;
        clock.start();
        QTest::mouseClick(confirm, Qt::LeftButton);
        // If the submit already arrived during the click, its quit() came before exec() and had no
        // effect; entering the loop would then wait for the watchdog.
        if (!f.submitted())
            loop.exec();
        const bool sent = f.submitted();
        // With manual time only this value is reported, so opening the page and the waits further
        // down do not count.
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        state.PauseTiming();
        if (!sent) {
            state.SkipWithError("the order was not submitted");
            break;
        }
        // Copied before the router moves on; the last iteration's list is the one that stays for
        // the bare run.
        f.sent = f.orderRequests();
        // The placed order opens the orders tab alone on the stack.
        if (!QTest::qWaitFor([&f] { return f.router().stack().size() == 1; }, 20000)) {
            state.SkipWithError("the orders tab did not open");
            break;
        }
        if (!f.backToCart()) {
            state.SkipWithError("the router did not go back");
            break;
        }
        // The route guard takes the same page opened again within two seconds for a loop.
        QTest::qWait(2100);
        state.ResumeTiming();
    }
    state.counters["requests"] = static_cast<double>(f.sent.size());
}

// Sends one request at a time, each after the answer to the one before. Only status 200 counts as
// answered, so the caller can compare the result with the number sent.
QCoro::Task<int> sendAll(api::ApiClient *client, QList<test::RecordedRequest> requests)
{
    int answered = 0;
    for (const test::RecordedRequest &request : requests) {
        api::HeaderMap headers;
        const api::HttpResponse response =
            co_await client->invokeAPI(QString::fromLatin1(request.path), QString::fromLatin1(request.method), {},
                                       api::tryParseJson(request.body), std::move(headers), {}, u"application/json"_qs);
        if (response.statusCode == 200)
            ++answered;
    }
    co_return answered;
}

// Needs the recording of BM_CheckoutPage and stops with an error without it, for example when a
// filter selects this benchmark alone.
void BM_BareRequests(benchmark::State &state)
{
    Fixture &f = *g_fixture;
    if (f.sent.isEmpty()) {
        state.SkipWithError("the page benchmark recorded no requests");
        return;
    }
    api::ApiClient client(f.server.baseUrl());
    client.addDefaultHeader(u"Authorization"_qs, QString::fromLatin1(f.bearer));
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const auto outcome = test::runTask(sendAll(&client, f.sent), 20000);
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        // The outcome is checked before its value is read. One answer other than 200 is enough to
        // fail: its time would not be comparable.
        if (!outcome.ok() || *outcome.value != f.sent.size()) {
            state.SkipWithError("a request was not answered");
            break;
        }
    }
    state.counters["requests"] = static_cast<double>(f.sent.size());
}

} // namespace

// Registered first because benchmarks run in registration order and the next one replays what this
// one records.
BENCHMARK(BM_CheckoutPage)->Iterations(porlu::bench::iterations(5))->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareRequests)->Iterations(porlu::bench::iterations(5))->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    core::LoggerConfig::configure();
    l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    // Created after the application, since it holds widgets, and so destroyed before it.
    Fixture fixture;
    if (!fixture.setUp())
        return 1;
    g_fixture = &fixture;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Cleared once the benchmarks are done, before the fixture it points to is taken down.
    g_fixture = nullptr;
    fixture.auth.tearDown();
    return 0;
}
