// The product import engine: decoding and normalising a 10 MB product file beside the bare parse of the same
// text (budget: 1.5x), and converting 1,000 entries with a JavaScript template whose code after `convert`
// builds a table of 200,000 keys beside the same template without it (budget: 1.5x, the hash guard runs that
// code once per function text), with the built-in converter's rate for comparison. Entries per second in
// the counters.
// The template record holds a JSON value, so the full JSON type comes first.
#include "bench_mode.h"
#include "porlu/api/json.h"

#include "features/product_import/domain/product_import_json.h"
#include "features/product_import/domain/template_executor.h"

#include "localizations_scope.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>

#include <nlohmann/json.hpp>

#include <optional>

using namespace porlu::features::product_import;
using porlu::api::Json;
using porlu::api::ProductCreateParam;

namespace {

// The short mode: a file of 64 KB, 20 entries converted, a table of 2,000 keys.
const int kConvertedEntries = porlu::bench::sized(1000, 20);
const int kFileBytes = porlu::bench::sized(10 * 1024 * 1024, 64 * 1024);
const int kTableKeys = porlu::bench::sized(200000, 2000);

// The entry depends on i alone, so every run converts the same data. For i = 301 the base price is
// 599 + 1 = 600, the stock 21 and the sku "SKU-100301". The markup in the description and the two
// image formats give the template's helpers something to work on.
Json retailerEntry(int i)
{
    return Json{{"name", "Kirkland Signature Mixed Nuts 1.13kg no. " + std::to_string(i)},
                {"englishName", "Mixed Nuts " + std::to_string(i)},
                {"description", "<p>Roasted <b>cashews</b>, almonds and pecans; 無鹽烘焙。</p>"},
                {"basePrice", {{"value", 599 + i % 300}, {"currencyIso", "TWD"}}},
                {"price", 599.5 + i},
                {"stock", i % 40},
                {"sku", "SKU-" + std::to_string(100000 + i)},
                {"images", Json::array({Json{{"format", "zoom"}, {"url", "/img/" + std::to_string(i) + "-zoom.jpg"}},
                                        Json{{"format", "product"}, {"url", "/img/" + std::to_string(i) + ".jpg"}}})},
                {"url", "/p/" + std::to_string(i)}};
}

// A products file of about `bytes`.
QString productFile(qsizetype bytes)
{
    Json products = Json::array();
    std::string text;
    // Serialising the whole list just to learn its size is costly, so it happens once per 1,000
    // entries. Until i reaches 999 the text is empty and the loop goes on; a positive size
    // therefore yields a multiple of 1,000 entries, and the 64 KB of the short mode already gets
    // 1,000.
    for (int i = 0; qsizetype(text.size()) < bytes; ++i) {
        products.push_back(retailerEntry(i));
        if (i % 1000 == 999)
            text = Json{{"products", products}}.dump();
    }
    return QString::fromStdString(Json{{"products", products}}.dump());
}

// Carries the task's outcome out of the coroutine: the number of products, or -1 if it threw,
// which can't equal a real count. The exception has to be caught here, since otherwise quit()
// would not be reached and the waiting loop would not end.
QCoro::Task<> runInto(QCoro::Task<QList<ProductCreateParam>> task, std::optional<qsizetype> *converted,
                      QEventLoop *loop)
{
    try {
        *converted = (co_await std::move(task)).size();
    } catch (...) {
        *converted = -1;
    }
    loop->quit();
}

qsizetype convertAll(const Template &value, const QString &file)
{
    QEventLoop loop;
    std::optional<qsizetype> converted;
    auto run = runInto(TemplateExecutor::execute(value, file, Json{{"exchangeRate", 1.0}, {"profitMargin", 0.0}},
                                                 porlu::l10n::catalogue()),
                       &converted, &loop);
    // The task may finish before it ever suspends. Then quit() has already been called on a loop
    // that was not running, which has no effect, and exec() would block for good; a filled result
    // means there is nothing to wait for.
    if (!converted)
        loop.exec();
    return converted.value_or(-1);
}

void BM_DecodeAndNormalise10MB(benchmark::State &state)
{
    const QString text = productFile(kFileBytes);
    for (auto _ : state) {
        const ProductImportJsonPayload payload = decodeProductImportJson(text);
        benchmark::DoNotOptimize(payload.products.size());
    }
    // Both parse benchmarks report the length of the same QString, so their rates can be compared
    // directly.
    state.SetBytesProcessed(state.iterations() * text.size());
}

void BM_BareParse10MB(benchmark::State &state)
{
    const QString text = productFile(kFileBytes);
    // The conversion to UTF-8 is done once outside the loop, so this benchmark times the parser
    // alone.
    const std::string utf8 = text.toStdString();
    for (auto _ : state) {
        const nlohmann::ordered_json json = nlohmann::ordered_json::parse(utf8);
        benchmark::DoNotOptimize(json.size());
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}

// The entries form a bare array here, without the "products" object that productFile puts around
// them.
QString entriesFile()
{
    Json products = Json::array();
    for (int i = 0; i < kConvertedEntries; ++i)
        products.push_back(retailerEntry(i));
    return QString::fromStdString(products.dump());
}

// The price is taken from basePrice and not from the entry's own price field: entry 0 gives 599 *
// 1.0 = 599, not 599.5. The text ends with a newline so that more code can be appended to it.
const QString kJsConvert = QStringLiteral(
    "// template-name: bench\n"
    "function convert(sourceData, params) {\n"
    "  return { title: sourceData.name, description: _helpers.cleanHtml(sourceData.description),\n"
    "           price: sourceData.basePrice.value * params.exchangeRate, currency: sourceData.basePrice.currencyIso,\n"
    "           stock: sourceData.stock, skus: [sourceData.sku], imageUrls: [_helpers.selectImage(sourceData.images)] "
    "};\n"
    "}\n");

// Shared body of the three conversion benchmarks, which differ only in the template code. The file
// is built before the loop and stays out of the time.
void convertEntries(benchmark::State &state, const QString &code)
{
    Template value;
    value.code = code;
    const QString file = entriesFile();
    for (auto _ : state) {
        // A partial result or the -1 of a failure would look like a fast run, so any count other
        // than the full one turns the benchmark into an error.
        if (convertAll(value, file) != kConvertedEntries)
            state.SkipWithError("not every entry converted");
    }
    // The rate divides all entries converted by the measured time; 10 iterations of 1,000 entries
    // count as 10,000.
    state.counters["entries/s"] =
        benchmark::Counter(double(state.iterations()) * kConvertedEntries, benchmark::Counter::kIsRate);
}

void BM_JavaScript1000Entries(benchmark::State &state)
{
    convertEntries(state, kJsConvert);
}

// The appended loop stands outside convert, so it runs when the script is evaluated and not as
// part of a call to convert. The number of keys replaces %1 in the appended text only, because
// arg() binds before the +.
void BM_JavaScript1000EntriesWithATableOf200000Keys(benchmark::State &state)
{
    convertEntries(state, kJsConvert
                              + QStringLiteral("var lookupTable = {};\n"
                                               "for (var i = 0; i < %1; i++) { lookupTable['key' + i] = i; }\n")
                                    .arg(kTableKeys));
}

// This template consists of comment lines alone and has no convert function, so the same entries
// are converted without any template JavaScript.
void BM_BuiltIn1000Entries(benchmark::State &state)
{
    convertEntries(state, QStringLiteral("// template-name: bench\n// converter: costco\n"));
}

} // namespace

BENCHMARK(BM_DecodeAndNormalise10MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareParse10MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JavaScript1000Entries)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JavaScript1000EntriesWithATableOf200000Keys)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuiltIn1000Entries)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // The event loop in convertAll needs an application object; without widgets the core one is
    // enough.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
