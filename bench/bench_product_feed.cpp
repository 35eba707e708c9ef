// The home product feed filled page by page up to 2,400 products against a loopback server, as the user
// scrolls to the end again and again. Each page's answer is held until the rows the scroll brought have
// their pictures; the time from its release to the shown page is the append, taken for the 2nd and the
// 100th page side by side in one run (the median of several fills), beside the time from the scroll to the
// search reaching the server. Also the live cards after page 2 and after page 100, and one pass down the
// whole filled list counting the requests per image address. For the append the UI thread's longest stretch
// of work without waiting for events (what one frame must hold: 16 ms) and its busy time, from the release
// until the page shows and the thread has been quiet for a moment.
// Built only with -DPORLU_BUILD_BENCH=ON.
#include "bench_mode.h"
#include "core/async/detached_task.h"
#include "core/di/service_locator.h"
#include "core/router/app_router.h"
#include "core/router/page_registry.h"
#include "core/services/favorite_service.h"
#include "core/services/image_cache/network_image_cache.h"
#include "core/services/key_value_store.h"
#include "core/services/product_list_cache.h"
#include "core/services/secure_store.h"
#include "core/services/user_preferences.h"
#include "core/ui_kit/kit_services.h"
#include "core/ui_kit/lazy_list_view.h"
#include "core/ui_kit/product_cached_image.h"
#include "core/ui_kit/product_card.h"
#include "features/product/presentation/pages/product_list_page.h"
#include "features/product/product_feature.h"
#include "program/locator_setup.h"

#include "porlu/api/api/products_api.h"
#include "porlu/config/app_settings.h"
#include "porlu/http/http_server.h"

#include "stall_meter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <vector>

using namespace porlu;
using namespace porlu::core;
using porlu::features::product::ProductListPage;
using porlu::features::product::ProductListPageServices;

namespace {

constexpr int kPageSize = 24;
// The short mode fills to 4 pages, once.
const int kPages = porlu::bench::sized(100, 4);
const int kDefaultFills = porlu::bench::sized(5, 1);
// After the page shows, how long the thread must be quiet before the append's measure ends.
constexpr int kQuietAfterMs = 60;

// PORLU_BENCH_FILLS asks for another number of fills.
int fills()
{
    bool ok = false;
    const int asked = qEnvironmentVariableIntValue("PORLU_BENCH_FILLS", &ok);
    return ok && asked > 0 ? asked : kDefaultFills;
}

// Pages of made-up products for POST /products/search, and one small PNG for every image address,
// counting the requests per address.
class FeedServer
{
public:
    FeedServer()
        : m_http([this](const http::HttpRequest &request) { return handle(request); })
    {
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QBuffer buffer(&m_png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        m_http.listen(QHostAddress::LocalHost, 0);
    }

    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_http.serverPort()); }
    // Image addresses of this round are new to every cache.
    void startRound() { m_round = QString::number(QRandomGenerator::global()->generate64(), 36); }
    const QString &round() const { return m_round; }
    const QHash<QByteArray, int> &imageRequests() const { return m_images; }
    void clearImageRequests() { m_images.clear(); }
    // Held searches wait for release(), so that what the scroll started settles first.
    void setHoldSearches(bool hold) { m_hold = hold; }
    int heldSearches() const { return m_http.heldReplies(); }
    void release() { m_http.releaseHeldReplies(); }
    // When the last search arrived, on the clock the caller gives.
    void setClock(const QElapsedTimer *clock) { m_clock = clock; }
    double searchArrivedMs() const { return m_searchArrivedMs; }

private:
    http::HttpReply handle(const http::HttpRequest &request)
    {
        http::HttpReply reply;
        if (request.method == "POST" && request.path == "/products/search") {
            if (m_clock)
                m_searchArrivedMs = static_cast<double>(m_clock->nsecsElapsed()) / 1e6;
            const QJsonObject body = QJsonDocument::fromJson(request.body).object();
            const int page = body.value(QStringLiteral("page")).toInt(1);
            QByteArray items;
            for (int i = 0; i < kPageSize; ++i) {
                const int id = (page - 1) * kPageSize + i + 1;
                const QByteArray image =
                    base().toUtf8() + "/img/" + m_round.toUtf8() + "/" + QByteArray::number(id) + ".png";
                items += (i ? "," : "") + QByteArrayLiteral("{\"id\":") + QByteArray::number(id)
                         + ",\"title\":\"Product " + QByteArray::number(id)
                         + " ceramic pour-over kettle\",\"description\":\"d\",\"price\":120,\"priceUsdt\":"
                         + QByteArray::number(3.5 + id) + ",\"stock\":" + QByteArray::number(id % 7)
                         + ",\"category\":\"HOME\",\"sellerId\":1002,\"enablePlatformDelivery\":true,"
                           "\"status\":\"ON_SALE\",\"rating\":4.6,\"reviewCount\":12,\"viewCount\":"
                         + QByteArray::number(100 + id)
                         + ",\"salesCount\":9,\"minStock\":0,\"productType\":\"PHYSICAL\",\"reportCount\":0,"
                           "\"imageUrls\":[\""
                         + image + "\"]}";
            }
            reply.held = m_hold;
            reply.body = "{\"content\":[" + items + "],\"number\":" + QByteArray::number(page - 1)
                         + ",\"size\":24,\"last\":" + (page >= kPages ? "true" : "false") + "}";
            return reply;
        }
        if (request.method == "GET" && request.path.startsWith("/img/")) {
            ++m_images[request.path];
            reply.contentType = "image/png";
            reply.body = m_png;
            return reply;
        }
        reply.status = 404;
        reply.body = "{}";
        return reply;
    }

    http::HttpServer m_http;
    QByteArray m_png;
    QString m_round;
    QHash<QByteArray, int> m_images;
    const QElapsedTimer *m_clock = nullptr;
    bool m_hold = false;
    double m_searchArrivedMs = 0;
};

bool waitUntil(const std::function<bool()> &done, int timeoutMs = 20000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

QCoro::Task<> finish(QCoro::Task<> task, bool *done, bool *failed)
{
    try {
        co_await std::move(task);
    } catch (...) {
        *failed = true;
    }
    *done = true;
}

int liveCards(ProductListPage *page)
{
    int cards = 0;
    for (auto *card : page->listView()->viewport()->findChildren<UIProductCard *>())
        cards += card->objectName().startsWith(QStringLiteral("productItem_")) ? 1 : 0;
    return cards;
}

// Every shown card has its picture: what a reader waits for before scrolling on.
bool picturesShown(ProductListPage *page)
{
    for (auto *card : page->listView()->viewport()->findChildren<UIProductCard *>()) {
        if (card->image() && card->image()->state() == CachedNetworkImage::State::loading)
            return false;
    }
    return true;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

struct Fill {
    std::vector<double> appendMs; // index p: page p + 1, from the held answer's release to the shown page
    std::vector<double> answerMs; // from the scroll to the search reaching the server
    std::vector<double> stallMs;  // the longest stretch of UI-thread work during the append
    std::vector<double> busyMs;   // the UI thread's work in all during the append
    int liveAfterPage2 = 0;
    int liveAfterPage100 = 0;
    bool ok = false;
};

// One feed from its first page to its last, each page asked for by a scroll to the end.
Fill fillOnce(ServiceLocator &locator, QWidget &window, FeedServer &server, UiStallMeter &meter)
{
    Fill fill;
    ProductListCacheService::instance().clearCache();
    auto *page = new ProductListPage(locator.get<AppRouter>(),
                                     ProductListPageServices{
                                         .productsApi = locator.get<api::ProductsApi>(),
                                         .preferences = locator.get<UserPreferences>(),
                                         .favorites = locator.get<FavoriteService>(),
                                         .recommendations = locator.get<IProductRecommendationService>(),
                                         .kit = locator.get<KitServices>(),
                                     },
                                     &window);
    window.layout()->addWidget(page);
    page->show();
    if (!waitUntil([page] { return page->products().size() == kPageSize; })) {
        delete page;
        return fill;
    }
    QElapsedTimer clock;
    double shownAt = 0;
    QObject::connect(page, &ProductListPage::productsShown, page,
                     [&clock, &shownAt] { shownAt = static_cast<double>(clock.nsecsElapsed()) / 1e6; });
    fill.appendMs.assign(kPages, 0);
    fill.answerMs.assign(kPages, 0);
    fill.stallMs.assign(kPages, 0);
    fill.busyMs.assign(kPages, 0);
    server.setClock(&clock);
    server.setHoldSearches(true);
    for (int p = 2; p <= kPages; ++p) {
        LazyListView *list = page->listView();
        shownAt = 0;
        clock.start();
        list->setScrollOffset(list->maxScrollOffset());
        // The answer waits until the rows the scroll brought have their pictures: the time measured is the
        // answer's own road, from the server to the shown page.
        if (!waitUntil([&server] { return server.heldSearches() == 1; })
            || !waitUntil([page] { return picturesShown(page); })) {
            delete page;
            return fill;
        }
        const double releasedAt = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        meter.start();
        server.release();
        const bool shown = runUntil(
            meter, [page, p] { return page->products().size() == p * kPageSize; }, 20000, kQuietAfterMs);
        meter.stop();
        if (!shown) {
            delete page;
            return fill;
        }
        fill.stallMs[static_cast<std::size_t>(p - 1)] = meter.longestMs();
        fill.busyMs[static_cast<std::size_t>(p - 1)] = meter.busyMs();
        fill.appendMs[static_cast<std::size_t>(p - 1)] = shownAt - releasedAt;
        fill.answerMs[static_cast<std::size_t>(p - 1)] = server.searchArrivedMs();
        // The pictures of the new rows arrive before the next scroll, as they do for a reader.
        waitUntil([page] { return picturesShown(page); });
        if (p == 2)
            fill.liveAfterPage2 = liveCards(page);
        if (p == kPages)
            fill.liveAfterPage100 = liveCards(page);
    }
    fill.ok = !page->pagination().hasMore;
    server.setClock(nullptr);
    server.setHoldSearches(false);
    delete page;
    return fill;
}

void BM_FeedFillTo2400(benchmark::State &state)
{
    FeedServer server;
    config::AppSettings::setApiBaseUrl(server.base());
    NetworkImageCache::instance().setMemoryLimits(160, 80LL * 1024 * 1024);
    ServiceLocator &locator = ServiceLocator::instance();
    LocatorStores stores;
    stores.openPreferenceStore = [] { return std::make_unique<MemoryKeyValueStore>(); };
    stores.openSecureStore = [] { return std::make_unique<MemorySecureStore>(); };
    bool ready = false;
    bool failed = false;
    startDetached(finish(setupLocator(locator, stores), &ready, &failed), QStringLiteral("bench locator"));
    waitUntil([&ready] { return ready; });
    if (failed) {
        state.SkipWithError("the locator did not set up");
        return;
    }
    // The feed's recommendation rows, as the program registers them.
    features::product::registerProduct(locator, PageRegistry::instance());
    std::vector<double> page2;
    std::vector<double> page100;
    std::vector<double> answer2;
    std::vector<double> answer100;
    std::vector<double> stall2;
    std::vector<double> stall100;
    std::vector<double> busy2;
    std::vector<double> busy100;
    UiStallMeter meter;
    int live2 = 0;
    int live100 = 0;
    int addresses = 0;
    int mostPerAddress = 0;
    int passRows = 0;
    for (auto _ : state) {
        QWidget window;
        window.resize(1280, 900);
        new QVBoxLayout(&window);
        window.layout()->setContentsMargins(0, 0, 0, 0);
        window.show();
        for (int f = 0; f < fills(); ++f) {
            server.startRound();
            const Fill fill = fillOnce(locator, window, server, meter);
            if (!fill.ok) {
                state.SkipWithError("a page did not arrive");
                return;
            }
            page2.push_back(fill.appendMs[1]);
            page100.push_back(fill.appendMs[kPages - 1]);
            answer2.push_back(fill.answerMs[1]);
            answer100.push_back(fill.answerMs[kPages - 1]);
            stall2.push_back(fill.stallMs[1]);
            stall100.push_back(fill.stallMs[kPages - 1]);
            busy2.push_back(fill.busyMs[1]);
            busy100.push_back(fill.busyMs[kPages - 1]);
            live2 = fill.liveAfterPage2;
            live100 = fill.liveAfterPage100;
        }

        // One more feed, filled, then read from the top to the end a screen at a time.
        server.startRound();
        ProductListCacheService::instance().clearCache();
        auto *page = new ProductListPage(locator.get<AppRouter>(),
                                         ProductListPageServices{
                                             .productsApi = locator.get<api::ProductsApi>(),
                                             .preferences = locator.get<UserPreferences>(),
                                             .favorites = locator.get<FavoriteService>(),
                                             .recommendations = locator.get<IProductRecommendationService>(),
                                             .kit = locator.get<KitServices>(),
                                         },
                                         &window);
        window.layout()->addWidget(page);
        page->show();
        bool filled = waitUntil([page] { return page->products().size() == kPageSize; });
        for (int p = 2; filled && p <= kPages; ++p) {
            page->listView()->setScrollOffset(page->listView()->maxScrollOffset());
            filled = waitUntil([page, p] { return page->products().size() == p * kPageSize; })
                     && waitUntil([page] { return picturesShown(page); });
        }
        if (!filled) {
            state.SkipWithError("the last feed did not fill");
            return;
        }
        LazyListView *list = page->listView();
        const int builtBefore = list->builtRowTotal();
        // The pass alone: what the fill asked for already is not counted again.
        server.clearImageRequests();
        list->setScrollOffset(0);
        waitUntil([page] { return picturesShown(page); });
        for (int offset = 0; offset <= list->maxScrollOffset() + 900; offset += 900) {
            list->setScrollOffset(qMin(offset, list->maxScrollOffset()));
            waitUntil([page] { return picturesShown(page); });
        }
        passRows = list->builtRowTotal() - builtBefore;
        const QByteArray prefix = "/img/" + server.round().toUtf8() + "/";
        for (auto it = server.imageRequests().cbegin(); it != server.imageRequests().cend(); ++it) {
            if (!it.key().startsWith(prefix))
                continue;
            ++addresses;
            mostPerAddress = qMax(mostPerAddress, it.value());
        }
        delete page;
    }
    const double early = median(page2);
    const double late = median(page100);
    state.counters["append_page_2_ms"] = early;
    state.counters["append_page_100_ms"] = late;
    state.counters["late_over_early"] = early > 0 ? late / early : 0;
    state.counters["append_longest_stall_page_2_ms"] = median(stall2);
    state.counters["append_longest_stall_page_100_ms"] = median(stall100);
    state.counters["append_busy_page_2_ms"] = median(busy2);
    state.counters["append_busy_page_100_ms"] = median(busy100);
    state.counters["scroll_to_search_page_2_ms"] = median(answer2);
    state.counters["scroll_to_search_page_100_ms"] = median(answer100);
    state.counters["live_cards_after_page_2"] = live2;
    state.counters["live_cards_after_page_100"] = live100;
    state.counters["image_addresses_requested"] = addresses;
    state.counters["max_requests_per_address"] = mostPerAddress;
    state.counters["rows_built_in_the_pass"] = passRows;
    locator.reset();
}
BENCHMARK(BM_FeedFillTo2400)->Iterations(porlu::bench::iterations(1))->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
