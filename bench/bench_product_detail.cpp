// The product page: building the whole product screen (every section laid out and painted) against changing
// the gallery's image on the loaded page (only the gallery and the rail repaint), side by side in one run.
// The paint events of each step are counted. Built only with -DPORLU_BUILD_BENCH=ON.
#include "bench_mode.h"
#include "core/async/detached_task.h"
#include "core/di/service_locator.h"
#include "core/router/app_router.h"
#include "core/router/page_registry.h"
#include "core/services/favorite_service.h"
#include "core/services/key_value_store.h"
#include "core/services/product_recommendations.h"
#include "core/services/secure_store.h"
#include "core/services/user_preferences.h"
#include "core/ui_kit/carousel.h"
#include "core/ui_kit/kit_services.h"
#include "features/product/presentation/pages/user_product_detail_page.h"
#include "features/product/presentation/widgets/product_images_widget.h"
#include "features/product/product_feature.h"
#include "program/locator_setup.h"

#include "porlu/api/api/products_api.h"
#include "porlu/api/json.h"
#include "porlu/config/app_settings.h"
#include "porlu/http/http_server.h"

#include "localizations_scope.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>

using namespace porlu;

namespace {

// Builds the product in the JSON shape that both the server's answer and BM_BuildProductScreen
// feed to the page. Only the title varies, so two calls with different titles give products that
// differ in nothing else.
api::Json productJson(const std::string &title)
{
    // The page has six images because BM_ChangeGalleryImage counts its index modulo 6; the two
    // numbers must change together.
    api::Json images = api::Json::array();
    for (int i = 0; i < 6; ++i)
        images.push_back("http://127.0.0.1:9/images/" + std::to_string(i) + ".png");
    // Twenty copies of a 58-character sentence make 1,160 characters, so the description has to
    // wrap over many lines when it is laid out.
    std::string description;
    for (int i = 0; i < 20; ++i)
        description += "Stoneware kettle with a long spout, for pour-over coffee. ";
    // A nested brace list made of pairs that start with a string becomes an object, so "store" has
    // the keys name and rating, and "pickupServiceTypeFees" maps each service type to its fee.
    return {{"id", 1},
            {"title", title},
            {"description", description},
            {"price", 890},
            {"priceUsdt", 28.9},
            {"stock", 5},
            {"category", "HOME"},
            {"sellerId", 1002},
            {"enablePlatformDelivery", false},
            {"status", "ON_SALE"},
            {"rating", 4.7},
            {"reviewCount", 12},
            {"viewCount", 390},
            {"salesCount", 27},
            {"minStock", 0},
            {"productType", "PHYSICAL"},
            {"reportCount", 0},
            {"tags", "咖啡,手沖,廚房"},
            {"skus", api::Json::array({"Natural", "Grey"})},
            {"brand", "Tinwood"},
            {"store", {{"name", "木木選物 Mumu Select"}, {"rating", 4.8}}},
            {"pickupServiceTypes", api::Json::array({"SEVEN_ELEVEN", "HOME_DELIVERY"})},
            {"pickupServiceTypeFees", {{"SEVEN_ELEVEN", 0}, {"HOME_DELIVERY", 60}}},
            {"imageUrls", images}};
}

// Answers the path of product 1 with the full product and any other path with an empty item list,
// so the page's side requests also get well-formed JSON.
class ProductServer
{
public:
    ProductServer()
        : m_http([](const http::HttpRequest &request) {
            http::HttpReply reply;
            reply.body = request.path == "/products/1" ? QByteArray::fromStdString(productJson("Kettle").dump())
                                                       : QByteArray("{\"items\":[]}");
            return reply;
        })
    {
        // Port 0 lets the system pick a free port, so base() has a usable address only after this
        // call.
        m_http.listen(QHostAddress::LocalHost, 0);
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_http.serverPort()); }

private:
    http::HttpServer m_http;
};

// The stores are taken by value and so live in the coroutine's frame across the suspension. The
// flag is set only after setupLocator has completed; if that throws, it stays false and the
// caller's wait runs into its time limit.
QCoro::Task<> setUpLocator(core::ServiceLocator *target, core::LocatorStores stores, bool *done)
{
    co_await core::setupLocator(*target, std::move(stores));
    *done = true;
}

// Counts the paint events the widgets receive.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    // Installed on the application object, the filter sees the events of every widget before they
    // are delivered. It must return false: true would swallow the event, and the painting being
    // measured would not happen.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// One server for the run: the shared API client keeps the address it was first given.
ProductServer &server()
{
    static ProductServer instance;
    return instance;
}

// The order of the members matters. The favorites service works on favoritesStore, and the page, a
// child of the window, uses the service; destruction in reverse order takes the window and page
// first, then the service, then the store.
struct Fixture {
    core::MemoryKeyValueStore favoritesStore;
    std::unique_ptr<core::FavoriteService> favorites;
    QWidget window;
    features::product::UserProductDetailPage *page = nullptr;

    Fixture()
    {
        // The address is set before the locator is built, because the API client created there
        // holds on to the first one it sees.
        config::AppSettings::setApiBaseUrl(server().base());
        l10n::LocalizationsScope::instance().setLocale(QStringLiteral("en"));
        core::ServiceLocator &locator = core::ServiceLocator::instance();
        locator.reset();
        core::LocatorStores stores;
        stores.openPreferenceStore = [] { return std::make_unique<core::MemoryKeyValueStore>(); };
        stores.openSecureStore = [] { return std::make_unique<core::MemorySecureStore>(); };
        bool done = false;
        core::startDetached(setUpLocator(&locator, stores, &done), QStringLiteral("bench locator"));
        // The wait runs the event loop, which lets the detached setup go on. After 10 seconds
        // without success the constructor leaves page null, and the benchmarks test for that
        // before they touch anything else.
        if (!QTest::qWaitFor([&done] { return done; }, 10000))
            return;
        features::product::registerProduct(locator, core::PageRegistry::instance());
        favorites = std::make_unique<core::FavoriteService>(favoritesStore);
        const core::KitServices *kit = locator.tryGet<core::KitServices>();
        // A layout constructed with a widget as parent installs itself there, which is why
        // window.layout() can be used below.
        new QVBoxLayout(&window);
        window.resize(1280, 900);
        page = new features::product::UserProductDetailPage(
            locator.get<core::AppRouter>(), 1, std::nullopt,
            features::product::UserProductDetailPageServices{
                .products = locator.get<api::ProductsApi>(),
                .preferences = locator.get<core::UserPreferences>(),
                .favorites = *favorites,
                .recommendations = locator.get<core::IProductRecommendationService>(),
                .tokens = nullptr,
                .kit = kit ? *kit : core::KitServices{},
            },
            &window);
        window.layout()->addWidget(page);
        // Hidden widgets receive no paint events, so the window has to be shown even on the
        // offscreen platform.
        window.show();
        // Waits for both a finished load and a gallery, since one benchmark drives the gallery
        // directly. On a timeout only the pointer is cleared; the widget still belongs to the
        // window.
        if (!QTest::qWaitFor([this] { return page->finishedLoads() > 0 && page->gallery(); }, 30000))
            page = nullptr;
        // Every image has failed and shows its placeholder; nothing is pending.
        QTest::qWait(300);
    }
    ~Fixture() { core::ServiceLocator::instance().reset(); }
};

// Lets the posted layouts and paints of the step happen.
void settle()
{
    // Handling the first batch of events can post new ones, such as a repaint after a layout; the
    // second call picks those up inside the measured time.
    QApplication::processEvents();
    QApplication::processEvents();
}

void BM_BuildProductScreen(benchmark::State &state)
{
    Fixture fixture;
    if (!fixture.page) {
        state.SkipWithError("the product did not load");
        return;
    }
    PaintCounter counter;
    // The filter goes in after the fixture has loaded, so the paints of the first showing are not
    // counted.
    qApp->installEventFilter(&counter);
    int n = 0;
    for (auto _ : state) {
        // The product is parsed before the clock starts, and its title is new in each iteration:
        // "Kettle 1", then "Kettle 2". Setting it therefore is a real change and not a repeat of
        // the product already shown.
        const auto product = *api::Product::fromJson(productJson("Kettle " + std::to_string(++n)));
        counter.paints = 0;
        QElapsedTimer clock;
        clock.start();
        fixture.page->notifier().setProduct(product);
        settle();
        // The library expects seconds, hence the division of nanoseconds by 1e9.
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        // The counter is overwritten each time, so the report shows the paints of the last
        // iteration, not a sum.
        state.counters["paints"] = counter.paints;
    }
    qApp->removeEventFilter(&counter);
}
// Manual time makes the report use the values from SetIterationTime, which leaves out building and
// parsing the JSON.
BENCHMARK(BM_BuildProductScreen)
    ->Iterations(porlu::bench::iterations(20))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

void BM_ChangeGalleryImage(benchmark::State &state)
{
    Fixture fixture;
    if (!fixture.page) {
        state.SkipWithError("the product did not load");
        return;
    }
    // Drains what the fixture still has posted, so that it is neither counted nor timed as part of
    // the first image change.
    settle();
    PaintCounter counter;
    qApp->installEventFilter(&counter);
    int index = 0;
    for (auto _ : state) {
        // Runs 1, 2, 3, 4, 5, 0 and round again. Starting with 1 makes the first step a change
        // too, as the gallery opens at image 0.
        index = (index + 1) % 6;
        counter.paints = 0;
        QElapsedTimer clock;
        clock.start();
        // A page change reports the index, which the page stores and feeds back to the rail.
        fixture.page->gallery()->carousel()->goTo(index, false);
        settle();
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        state.counters["paints"] = counter.paints;
    }
    qApp->removeEventFilter(&counter);
    // Checks that the page's state took over the last index; after 20 steps that is 20 % 6 = 2.
    // Otherwise the timings would describe a carousel moving alone, and the run is reported as an
    // error.
    if (fixture.page->state().currentImageIndex != index)
        state.SkipWithError("the page did not follow the gallery");
}
BENCHMARK(BM_ChangeGalleryImage)
    ->Iterations(porlu::bench::iterations(20))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Qt reads the platform name while the application object is constructed, so this must come
    // first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Test mode moves the standard paths to separate test locations, away from the user's own
    // settings and caches.
    QStandardPaths::setTestModeEnabled(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
