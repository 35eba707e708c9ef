// The desktop import workbench: a product file of 10,000 entries (every tenth a repeat of an earlier one)
// loaded into the table, and one search keystroke over it, each beside the same for 5,000 entries, measured in
// turns in one run (budget: at most 2.2x). Also the window thread's longest stall while the 10,000 load (a file
// of some 10 MB with the longer entries below). Median of the runs; figures in milliseconds.
#include "bench_mode.h"
#include "porlu/api/json.h"

#include "features/product_import/domain/converters/converter_registry.h"
#include "features/product_import/presentation/templates/pc_template_selector_drawer.h"
#include "features/product_import/presentation/workbench/pc_file_loader.h"
#include "features/product_import/presentation/workbench/pc_import_views.h"
#include "features/product_import/presentation/workbench/pc_product_table.h"
#include "features/product_import/presentation/workbench/product_import_pc_page.h"

#include "core/services/key_value_store.h"
#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace porlu::features::product_import;
using porlu::api::Json;

namespace {

// Answers the page's request for a file with a path set beforehand, so selectFile() runs to its
// end without a dialog or a user.
class BenchFilePicker final : public IProductFilePicker
{
public:
    // Must be set before selectFile() is called; measure() fills it right after creating the
    // picker.
    QString path;
    QCoro::Task<std::optional<PickedProductFile>> pickJsonFile(QWidget *) override
    {
        // The body has no co_await, so picking adds no wait of its own to the measured load.
        std::optional<PickedProductFile> picked = PickedProductFile{u"bench.json"_qs, path};
        co_return picked;
    }
};

// The entry depends on i alone, so calling it twice with the same i gives identical records;
// writeBenchFile() makes its repeats that way.
Json benchEntry(int i)
{
    const std::string n = std::to_string(i);
    return Json{{"name", "Kirkland Signature Mixed Nuts 1.13kg no. " + n},
                {"englishName", "Mixed Nuts " + n},
                {"description",
                 "<p>Roasted <b>cashews</b>, almonds and pecans, lightly salted; a family pack "
                 "for the pantry, resealable, from sustainably farmed orchards. Store in a cool, dry place away from "
                 "direct sunlight and close the bag after each use; best within six weeks of opening. "
                 "Contains tree nuts; packed in a facility that also handles peanuts, milk, soy and "
                 "wheat. Each bag is checked for weight and freshness before it leaves the roaster, "
                 "and every carton carries the harvest year and the lot for tracing. Serving suggestion: a handful "
                 "with breakfast, in salads or baked into bread. Batch "
                     + n + ".</p>"},
                {"basePrice", {{"value", 599 + i % 300}, {"currencyIso", "TWD"}}},
                {"stock", i % 40},
                {"sku", "SKU-" + n},
                {"images", Json::array({Json{{"format", "zoom"}, {"url", "/img/" + n + "-zoom.jpg"}},
                                        Json{{"format", "product"}, {"url", "/img/" + n + ".jpg"}}})},
                {"url", "/p/" + n}};
}

QString writeBenchFile(const QTemporaryDir &dir, int count)
{
    Json products = Json::array();
    // Index 9 writes entry 4 again and index 19 writes entry 14. The repeated index ends in 4, so
    // it is never a repeat itself, and 5,000 entries hold 4,500 distinct ones.
    for (int i = 0; i < count; ++i)
        products.push_back(benchEntry(i % 10 == 9 ? i - 5 : i)); // every tenth repeats an earlier entry
    const QString path = dir.filePath(u"products_%1.json"_qs.arg(count));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(QByteArray::fromStdString(Json{{"products", products}}.dump()));
    // The QFile destructor closes the file on return, which flushes buffered bytes before the
    // caller reads the path.
    return path;
}

struct Figures {
    double loadMs = 0;
    double keystrokeMs = 0;
    double longestStallMs = 0;
    qint64 bytes = 0;
};

// Builds a new store, picker and page for each call, so no rows or search text carry over between
// runs. The count must equal the entries in the file, repeats included, because the wait below
// ends only at that size.
Figures measure(const QString &path, int count)
{
    // Store and picker are declared before the page, which holds pointers to them, so they outlive
    // it.
    porlu::core::MemoryKeyValueStore store;
    BenchFilePicker picker;
    picker.path = path;
    ProductImportPCPage page(ProductImportPcServices{
        .products = nullptr, .store = &store, .picker = &picker, .router = nullptr, .productViews = {}});
    page.resize(1280, 900);
    page.show();
    (void)QTest::qWaitForWindowExposed(&page);
    // Handles the events left from showing the window before the clock starts, so they don't count
    // as loading.
    QApplication::processEvents();
    Figures figures;
    figures.bytes = QFileInfo(path).size();
    // The longest gap between two turns of the event loop: a timer that asks for one every 2 ms.
    QElapsedTimer clock;
    // Restarted at every tick, so it holds the time since the window thread last came round. An
    // idle loop shows about 2 ms; a 30 ms block shows at least 30.
    QElapsedTimer gap;
    qint64 longestGapNs = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(2);
    QObject::connect(&ticker, &QTimer::timeout, &ticker, [&gap, &longestGapNs] {
        longestGapNs = std::max(longestGapNs, gap.nsecsElapsed());
        gap.restart();
    });
    // Both clocks run before selectFile(), so whatever it does before returning counts in the load
    // and in the stall.
    clock.start();
    gap.start();
    ticker.start();
    page.selectFile();
    // A finished loading flag is not enough, as it may also be clear before loading begins; the
    // full product count must be there too.
    while (page.isLoading() || !page.products() || page.products()->size() != count)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    // The table painted once with its rows.
    page.table()->view()->viewport()->repaint();
    figures.loadMs = double(clock.nsecsElapsed()) / 1e6;
    // Closes the last gap by hand: repaint() runs without a turn of the event loop, so no tick has
    // recorded its time yet.
    longestGapNs = std::max(longestGapNs, gap.nsecsElapsed());
    ticker.stop();
    figures.longestStallMs = double(longestGapNs) / 1e6;

    QLineEdit *search = page.toolbar()->searchField();
    clock.restart();
    // The key event is delivered before keyClick() returns and the repaint is immediate, so the
    // figure covers the work done inside these two calls.
    QTest::keyClick(search, Qt::Key_K);
    page.table()->view()->viewport()->repaint();
    figures.keystrokeMs = double(clock.nsecsElapsed()) / 1e6;
    return figures;
}

// Sorts its own copy and needs at least one value. Five runs give the third smallest; an even
// number gives the upper of the middle two.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setPalette(porlu::core::AppTheme::lightTheme().palette());
    porlu::core::applyAppTheme(porlu::core::AppTheme::lightTheme());
    ConverterRegistry::initialize();
    QTemporaryDir dir;
    // The short mode: files of 50 and 100 entries, one run.
    const int smallCount = porlu::bench::sized(5000, 50);
    // Exactly double in both modes, so a cost that grows in step with the entries gives a ratio
    // near 2, and a quadratic one near 4.
    const int largeCount = 2 * smallCount;
    const QString small = writeBenchFile(dir, smallCount);
    const QString large = writeBenchFile(dir, largeCount);
    const int kRuns = porlu::bench::iterations(5);
    std::vector<double> smallLoad, largeLoad, smallKey, largeKey, largeStall;
    qint64 largeBytes = 0;
    measure(small, smallCount); // warm-up
    // Small and large alternate within each run, so a slow spell of the machine tends to touch
    // both sides of the ratio.
    for (int run = 0; run < kRuns; ++run) {
        const Figures a = measure(small, smallCount);
        const Figures b = measure(large, largeCount);
        smallLoad.push_back(a.loadMs);
        smallKey.push_back(a.keystrokeMs);
        largeLoad.push_back(b.loadMs);
        largeKey.push_back(b.keystrokeMs);
        largeStall.push_back(b.longestStallMs);
        largeBytes = b.bytes;
    }
    const double loadRatio = median(largeLoad) / median(smallLoad);
    const double keyRatio = median(largeKey) / median(smallKey);
    std::printf("load 5,000: %.1f ms   load 10,000 (%.1f MB): %.1f ms   ratio %.2f (budget 2.2)\n", median(smallLoad),
                double(largeBytes) / 1e6, median(largeLoad), loadRatio);
    std::printf("search keystroke 5,000: %.2f ms   10,000: %.2f ms   ratio %.2f (budget 2.2)\n", median(smallKey),
                median(largeKey), keyRatio);
    std::printf("longest gap between the window thread's turns while the 10,000 load: %.1f ms (budget 50)\n",
                median(largeStall));
    // Only the two ratios decide the verdict: 100 ms against 215 ms gives 2.15 and passes, 225 ms
    // does not. The longest gap is printed for information.
    return porlu::bench::verdict(loadRatio <= 2.2 && keyRatio <= 2.2);
}
