// The seller's card view of products scrolled step by step, down and back up, over 24 loaded products and over
// 1,000, side by side in one run, over the same stretch of pixels from the top. The cards are the list page's
// own, in the kit's virtual grid; their pictures come from a local server that counts every address asked for.
// The counters give the median and mean step, their ratio to the steps over 24 products (the budget: at most
// 2), and the picture addresses asked for more than once (the budget: none).
#include "bench_mode.h"
#include "features/seller/presentation/products/product_card.h"

#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"
#include "core/ui_kit/lazy_list_view.h"
#include "core/ui_kit/masonry_grid.h"

#include "porlu/api/json.h"
#include "porlu/api/model/product.h"
#include "porlu/http/http_server.h"

#include "localizations_scope.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QTest>

#include <algorithm>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

using porlu::api::Json;
using porlu::core::LazyListView;
using porlu::core::VirtualMasonryGrid;
using porlu::features::seller::ProductCard;

namespace {

constexpr int kWidth = 1200;
constexpr int kHeight = 900;
constexpr int kStepPixels = 300;
// In four columns this is about six cards a column.
constexpr int kSmall = 24;
constexpr int kLarge = 1000;
constexpr int kColumns = 4;

// Serves one picture for every path and counts the requests per path. The handler captures `this`,
// so the object must stay where it was constructed while the server runs.
struct ImageServer {
    QHash<QByteArray, int> asked;
    std::unique_ptr<porlu::http::HttpServer> server;
    QByteArray png;

    ImageServer()
    {
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(QColor(90, 130, 70));
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        server = std::make_unique<porlu::http::HttpServer>([this](const porlu::http::HttpRequest &request) {
            // A path not seen before starts at 0, so its first request makes it 1.
            ++asked[request.path];
            porlu::http::HttpReply reply;
            reply.body = png;
            reply.contentType = "image/png";
            // Lets a client keep a picture for an hour, so a second request for the same address
            // means it was not kept.
            reply.headers = {{"Cache-Control", "max-age=3600"}};
            return reply;
        });
        // Port 0 lets the system pick a free one; benchProducts reads it back for the addresses.
        server->listen(QHostAddress::LocalHost, 0);
    }

    // Counts addresses, not surplus requests: paths asked 1, 2 and 4 times give 2.
    int repeated() const
    {
        int count = 0;
        for (const int times : asked)
            count += times > 1 ? 1 : 0;
        return count;
    }
};

// Not owned. main sets it before the benchmarks run, and benchProducts and the scroll benchmark
// use it without a check.
ImageServer *g_images = nullptr;

// Product n depends on n alone except for its picture addresses, so the first 24 cards of both
// lists match over the shared stretch. The addresses also contain `count`, because the server's
// tally runs on through both benchmarks: without it, the second list would ask again for the first
// one's pictures and be reported as repeating them.
QList<porlu::api::Product> benchProducts(int count)
{
    QList<porlu::api::Product> products;
    const std::string origin = "http://127.0.0.1:" + std::to_string(g_images->server->serverPort());
    static const char *categories[] = {"FOOD", "ELECTRONICS", "BOOKS", "HOME"};
    static const char *statuses[] = {"ON_SALE", "OFF_SALE", "PENDING_REVIEW", "ON_SALE"};
    for (int n = 0; n < count; ++n) {
        Json urls = Json::array();
        // One to three pictures in turn: product 5 has 1 + 5 % 3 = 3, in a list of 24 named
        // 24/5-0.png to 24/5-2.png. The 24 products have 48 addresses between them.
        for (int i = 0; i < 1 + n % 3; ++i)
            urls.push_back(origin + "/images/bench/" + std::to_string(count) + "/" + std::to_string(n) + "-"
                           + std::to_string(i) + ".png");
        products.append(porlu::api::Product::fromJson(Json{{"id", n + 1},
                                                           {"title", "Hand-drip kettle no. " + std::to_string(n)},
                                                           {"description", "d"},
                                                           {"price", 890 + n},
                                                           {"stock", n % 5},
                                                           {"category", categories[n % 4]},
                                                           {"sellerId", 1},
                                                           {"status", statuses[n % 4]},
                                                           {"salesCount", n},
                                                           {"imageUrls", urls},
                                                           {"productType", "PHYSICAL"},
                                                           {"enablePlatformDelivery", false},
                                                           {"reviewCount", 0},
                                                           {"viewCount", 0},
                                                           {"minStock", 0},
                                                           {"reportCount", 0}})
                            .value());
    }
    return products;
}

// Sorts its own copy, so the caller's steps keep their order. An even count gives the upper of the
// two middle values: 1, 2, 3, 4 gives 3.
double medianOf(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double meanOf(const std::vector<double> &values)
{
    return values.empty() ? 0 : std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

struct SmallSteps {
    double median = 0;
    double mean = 0;
};
// Stays zero until the 24-product run ends, which is how the larger run knows whether it has
// anything to compare with.
SmallSteps g_small;

void BM_CardViewScrollStep(benchmark::State &state)
{
    const int count = static_cast<int>(state.range(0));
    const QList<porlu::api::Product> products = benchProducts(count);
    VirtualMasonryGrid grid(kColumns, QMarginsF(16, 8, 16, 16));
    grid.resize(kWidth, kHeight);
    // The builder holds `products` by reference and runs whenever a card is needed, also while
    // scrolling. The list is declared before the grid so that it outlives it.
    grid.setItems(count,
                  [&products](int index, qreal) { return new ProductCard(products.at(index), {}, false, false); });
    grid.show();
    QCoreApplication::processEvents();
    LazyListView *list = grid.view();
    // The stretch both lists scroll: the 24-product list runs first and fixes it at what it can scroll (at most six
    // steps), so the 1,000-product list is measured over the same offsets.
    static int stretch = 0;
    // Static, so the value carries over to the next run. Whichever list runs first sets it; with
    // the 24-product run filtered out, that is the larger one.
    if (stretch == 0) {
        for (int offset = 0; offset <= 6 * kStepPixels; offset += kStepPixels) {
            list->setScrollOffset(offset);
            QTest::qWait(50);
        }
        // Read only after the scrolling above, since building rows can change the list's height.
        // Rounded down to whole steps and capped at 1,800: a limit of 1,340 gives 1,200.
        stretch = std::min(6 * kStepPixels, list->maxScrollOffset() / kStepPixels * kStepPixels);
    }
    const int length = stretch;
    if (length < 2 * kStepPixels) {
        state.SkipWithError("the 24-product list scrolls less than two steps");
        return;
    }
    std::vector<int> offsets;
    for (int offset = 0; offset <= length; offset += kStepPixels)
        offsets.push_back(offset);
    // Leaves out both ends, so no offset comes twice in a row. A stretch of 600 gives 0, 300, 600,
    // 300, and wrapping round to 0 is again a move of 300 pixels.
    for (int offset = length - kStepPixels; offset > 0; offset -= kStepPixels)
        offsets.push_back(offset);
    // One pass measures the rows and loads their pictures.
    for (const int offset : offsets) {
        list->setScrollOffset(offset);
        QTest::qWait(50);
    }
    // Checked after the pass, when the rows of the stretch have been built; a list that ended
    // sooner could not reach the last offsets.
    if (list->maxScrollOffset() < length) {
        state.SkipWithError("the list is shorter than the stretch");
        return;
    }
    std::vector<double> steps;
    // The pass above ended at 300, so starting with offset 0 makes the first timed step a full one
    // too.
    std::size_t next = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        clock.start();
        list->setScrollOffset(offsets[next]);
        // Inside the timed span, so a step includes the layout and painting it causes.
        QCoreApplication::processEvents();
        const double us = static_cast<double>(clock.nsecsElapsed()) / 1e3;
        // Nanoseconds became microseconds above and become seconds here: 1,500,000 ns is 1,500 µs,
        // or 0.0015 s.
        state.SetIterationTime(us / 1e6);
        steps.push_back(us);
        next = (next + 1) % offsets.size();
    }
    // Let the pictures still on their way arrive before the addresses are counted.
    QTest::qWait(200);
    const double median = medianOf(steps);
    const double mean = meanOf(steps);
    if (count == kSmall)
        g_small = {median, mean};
    state.counters["loaded"] = count;
    state.counters["step_median_us"] = median;
    state.counters["step_mean_us"] = mean;
    // Without a 24-product run there is no baseline, and the two ratios are left out rather than
    // divided by zero.
    if (g_small.median > 0) {
        state.counters["median_vs_24"] = median / g_small.median;
        state.counters["mean_vs_24"] = mean / g_small.mean;
    }
    // The tally is not reset between runs, so the larger list's figure includes the addresses of
    // the smaller, and a repeat in the first run fails the second as well.
    state.counters["image_addresses"] = static_cast<double>(g_images->asked.size());
    state.counters["image_addresses_repeated"] = g_images->repeated();
    if (g_images->repeated() > 0)
        state.SkipWithError("a picture address was asked for twice");
}

} // namespace

// Runs go in the order of the arguments. Keep kSmall first: it fixes the stretch and fills the
// baseline.
BENCHMARK(BM_CardViewScrollStep)
    ->Arg(kSmall)
    ->Arg(kLarge)
    ->Iterations(porlu::bench::iterations(400))
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app.setPalette(porlu::core::AppTheme::lightTheme().palette());
    // Palette, theme and locale are set before any card is built, so the cards are measured as
    // styled.
    porlu::core::applyAppTheme(porlu::core::AppTheme::lightTheme());
    porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    // Created after the application and destroyed before it, and alive for as long as the
    // benchmarks use g_images.
    ImageServer images;
    g_images = &images;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
