// The cart page with 500 lines in 50 stores: from the server's answer to the painted list, against building and
// painting the same 500 line cards alone, and one quantity change of the loaded page (every store row drawn
// again, the cards of unchanged lines kept), side by side in one run.
#include "bench_mode.h"
#include "core/async/detached_task.h"
#include "core/di/service_locator.h"
#include "core/router/app_router.h"
#include "core/router/page_registry.h"
#include "core/services/key_value_store.h"
#include "core/services/secure_store.h"
#include "core/services/user_preferences.h"
#include "features/cart/cart_feature.h"
#include "features/cart/domain/services/guest_cart_service.h"
#include "features/cart/presentation/pages/cart_page.h"
#include "features/cart/presentation/widgets/cart_item_card.h"
#include "program/locator_setup.h"

#include "porlu/api/api/default_api.h"
#include "porlu/api/json_parse.h"
#include "porlu/config/app_settings.h"
#include "porlu/http/http_server.h"

#include "localizations_scope.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoroTask>
#include <QDateTime>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>

using namespace porlu;

namespace {

// 50 stores of 10 lines make the 500 lines. The line ids leave room for 100 per store, so a larger
// second figure would make ids collide.
constexpr int kStores = 50;
constexpr int kLinesPerStore = 10;

QByteArray lineJson(int id, int store)
{
    return "{\"id\":" + QByteArray::number(id) + ",\"productId\":" + QByteArray::number(1000 + id)
           + ",\"productTitle\":\"Ceramic pour-over kettle " + QByteArray::number(id)
           + "\",\"productDescription\":\"Stoneware, 350 ml\",\"quantity\":2,\"unitPrice\":3.5,\"currency\":\"USDT\","
             "\"sellerId\":"
           + QByteArray::number(2000 + store) + ",\"storeId\":" + QByteArray::number(store) + ",\"storeName\":\"Store "
           + QByteArray::number(store) + "\",\"availableStock\":10,\"isInStock\":true,\"canPurchase\":true}";
}

QByteArray groupsJson()
{
    QByteArray out = "[";
    for (int store = 1; store <= kStores; ++store) {
        // The comma goes before every element but the first, here and in the inner loop, so
        // neither array ends in one.
        out += (store > 1 ? "," : "") + QByteArrayLiteral("{\"sellerId\":") + QByteArray::number(2000 + store)
               + ",\"storeId\":" + QByteArray::number(store) + ",\"storeName\":\"Store " + QByteArray::number(store)
               + "\",\"storeCanCheckout\":true,\"storeCheckoutWarning\":\"Ships after Monday\",\"items\":[";
        // Ids are store * 100 + i, so store 25 holds 2500 to 2509. BM_QuantityChange relies on
        // this to pick its line.
        for (int i = 0; i < kLinesPerStore; ++i)
            out += (i ? "," : "") + lineJson(store * 100 + i, store);
        out += "]}";
    }
    return out + "]";
}

QString jwt()
{
    // The expiry is counted from the moment of the call, one hour ahead, so the token does not run
    // out during a bench of ordinary length.
    const QByteArray payload = "{\"sub\":\"1001\",\"userId\":1001,\"role\":\"USER\",\"exp\":"
                               + QByteArray::number(QDateTime::currentSecsSinceEpoch() + 3600) + "}";
    // The parts of a token are base64url without padding, hence both options. Only the payload is
    // built here; the first and last parts are fixed text.
    return QString::fromLatin1("eyJhbGciOiJIUzI1NiJ9."
                               + payload.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)
                               + ".c2lnbmF0dXJl");
}

class CartServer
{
public:
    // The answer is built once, so composing 500 lines of JSON is not part of any request. The
    // handler captures this, so the object must stay where it was made.
    CartServer()
        : m_body(groupsJson())
        , m_http([this](const http::HttpRequest &request) { return handle(request); })
    {
        // Port 0 lets the system choose a free one, so base() gives a usable address only after
        // this call.
        m_http.listen(QHostAddress::LocalHost, 0);
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_http.serverPort()); }
    const QByteArray &body() const { return m_body; }

private:
    // Only the grouped cart request gets the cart; everything else, a quantity update included,
    // gets an empty object. Nothing is stored, so a later fetch would again report a quantity of
    // 2.
    http::HttpReply handle(const http::HttpRequest &request)
    {
        http::HttpReply reply;
        reply.body = request.method == "GET" && request.path == "/cart/grouped-by-seller" ? m_body : "{}";
        return reply;
    }
    // Declared before the HTTP server, so it is filled before requests can arrive and outlives the
    // server that reads it.
    QByteArray m_body;
    http::HttpServer m_http;
};

QCoro::Task<> setUpLocator(core::ServiceLocator *target, core::LocatorStores stores, bool *done)
{
    // The flag is set only after the set-up has completed. If it throws, the flag stays false and
    // the waiting side runs into its limit.
    co_await core::setupLocator(*target, std::move(stores));
    *done = true;
}

struct Fixture {
    CartServer server;
    bool ready = false;
    Fixture()
    {
        // The server member is constructed before this body runs, so its port is already known.
        config::AppSettings::setApiBaseUrl(server.base());
        l10n::LocalizationsScope::instance().setLocale(QStringLiteral("en"));
        core::ServiceLocator &locator = core::ServiceLocator::instance();
        // The locator is shared by the whole process; whatever an earlier benchmark registered is
        // cleared first.
        locator.reset();
        core::LocatorStores stores;
        // Both stores live in memory, so the figures depend on no saved settings and a run leaves
        // none behind. The secure one already holds a token when the set-up opens it.
        stores.openPreferenceStore = [] { return std::make_unique<core::MemoryKeyValueStore>(); };
        stores.openSecureStore = [] {
            return std::make_unique<core::MemorySecureStore>(
                QHash<QString, QString>{{QStringLiteral("auth_token"), jwt()}});
        };
        bool done = false;
        core::startDetached(setUpLocator(&locator, stores, &done), QStringLiteral("bench locator"));
        // The wait keeps the event loop turning, which the set-up may need to progress. After 10
        // seconds ready stays false, and loadedPage then gives up without waiting for a page.
        ready = QTest::qWaitFor([&done] { return done; }, 10000);
        features::cart::registerCart(locator, core::PageRegistry::instance());
    }
};

// The window must already have a layout. It owns the page whether or not the load succeeds, so a
// caller that gets null has nothing to delete.
features::cart::CartPage *loadedPage(Fixture &fixture, QWidget &window)
{
    auto services = features::cart::cartPageServices(core::ServiceLocator::instance());
    services.auth = nullptr; // no profile refresh in the figures
    auto *page =
        new features::cart::CartPage(core::ServiceLocator::instance().get<core::AppRouter>(), services, &window);
    window.layout()->addWidget(page);
    page->show();
    // Requires a finished load and none still running, so a second load started meanwhile is
    // waited for too. The wait checks in slices of some milliseconds, which is the grain of the
    // figure.
    const bool loaded =
        fixture.ready && QTest::qWaitFor([page] { return page->finishedLoads() > 0 && !page->isLoadRunning(); }, 60000);
    return loaded ? page : nullptr;
}

void BM_CartPageFromAnswer(benchmark::State &state)
{
    // Made once outside the loop, so the locator's set-up is not timed.
    Fixture fixture;
    for (auto _ : state) {
        QWidget window;
        new QVBoxLayout(&window);
        window.resize(900, 900);
        window.show();
        QElapsedTimer clock;
        // The empty window is already shown. From here on the figure covers building the page, the
        // request over loopback, parsing and filling the list.
        clock.start();
        features::cart::CartPage *page = loadedPage(fixture, window);
        if (!page) {
            state.SkipWithError("the cart did not load");
            break;
        }
        // Renders at once instead of waiting for a paint event, so layout and painting fall within
        // the time.
        window.grab();
        // The library expects seconds. The window is destroyed after this line, so its teardown is
        // not counted.
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        // Reported beside the time so that a short cart shows: 500 is the full count.
        state.counters["lines"] = static_cast<double>(page->items().size());
    }
    core::ServiceLocator::instance().reset();
}
// The time comes from SetIterationTime, not from the library's own clock, and the fixed count
// keeps the library from choosing one itself.
BENCHMARK(BM_CartPageFromAnswer)
    ->Iterations(porlu::bench::iterations(3))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_CardsAlone(benchmark::State &state)
{
    // There is no Fixture here to set the language, and the cards should carry the same texts as
    // on the page.
    l10n::LocalizationsScope::instance().setLocale(QStringLiteral("en"));
    // Parsed once ahead of the loop, so this baseline holds neither request nor parsing, only the
    // widgets.
    const QList<api::CartGroupBySeller> groups = api::CartGroupBySeller::listFromJson(*api::tryParseJson(groupsJson()));
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        QScrollArea area;
        area.setWidgetResizable(true);
        auto *content = new QWidget;
        auto *column = new QVBoxLayout(content);
        for (const api::CartGroupBySeller &group : groups) {
            for (const api::CartItemResponse &item : group.items)
                column->addWidget(new features::cart::CartItemCard(item, {}, std::nullopt, {}));
        }
        // Hands the content, and with it the cards in its layout, to the scroll area, which
        // deletes them at the end of the iteration.
        area.setWidget(content);
        // The same size as the page's window in the other benchmarks, so the painted area is
        // comparable.
        area.resize(900, 900);
        area.show();
        area.grab();
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(BM_CardsAlone)->Iterations(porlu::bench::iterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_QuantityChange(benchmark::State &state)
{
    Fixture fixture;
    QWidget window;
    new QVBoxLayout(&window);
    window.resize(900, 900);
    window.show();
    features::cart::CartPage *page = loadedPage(fixture, window);
    if (!page) {
        state.SkipWithError("the cart did not load");
        return;
    }
    // The first full paint happens here, outside the timing, so the first change is not charged
    // for it.
    window.grab();
    qint64 quantity = 2;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        // Starts from the 2 in the served cart and goes up before use, so the changes ask for 3,
        // 4, 5 and so on; each differs from the last and is a real change.
        ++quantity;
        core::startDetached(page->handleQuantityChange(2505, quantity), QStringLiteral("bench change"));
        // The condition is tested straight away, so the wait covers the change only if the page
        // already counts as updating when startDetached returns.
        if (!QTest::qWaitFor([page] { return !page->isUpdating(); }, 60000)) {
            state.SkipWithError("the change did not end");
            break;
        }
        window.grab();
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
    }
    core::ServiceLocator::instance().reset();
}
BENCHMARK(BM_QuantityChange)->Iterations(porlu::bench::iterations(3))->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Points the standard paths at test locations, so files written through them stay apart from
    // the user's own.
    QStandardPaths::setTestModeEnabled(true);
    // Takes the library's own options out of the argument list; the run below uses them to filter
    // and format.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
