// Decode cost of a 1,000-item product page (about 1.5 MB): bare JSON parse, decoding by type name as the
// endpoints did it, and record decoding alone; then the endpoints' decode now, from simdjson's view on a
// worker, against the tree decode and against simdjson's bare parse of the same bytes, with the time the
// calling (UI) thread spends on it. Goals: the page decoded within 16 ms, at most 2 ms of it on the UI
// thread, within 3x the bare parse; the 24-product feed page no slower than the tree decode.
#include "bench_mode.h"
#include "porlu/api/all_models.h"
#include "porlu/api/api_client.h"
#include "porlu/api/endpoint_support.h"
#include "porlu/api/json_parse.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <vector>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

using namespace porlu::api;

namespace {

// The short mode decodes a page of 50.
const int kItems = porlu::bench::sized(1000, 50);

// Fixed-seed generator: the same page on every run and every machine.
class Lcg
{
public:
    std::uint32_t next()
    {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return std::uint32_t(m_state >> 33);
    }
    int below(int n) { return int(next() % std::uint32_t(n)); }

private:
    std::uint64_t m_state = 20240501;
};

const char *const kCategories[] = {
    "ELECTRONICS",   "PHONES",     "COMPUTERS", "HOME_APPLIANCES", "FURNITURE", "KITCHEN", "FASHION_MEN",
    "FASHION_WOMEN", "SHOES",      "BAGS",      "JEWELRY",         "WATCHES",   "BEAUTY",  "HEALTH",
    "BABY",          "TOYS",       "SPORTS",    "OUTDOOR",         "BOOKS",     "MUSIC",   "GROCERY",
    "PETS",          "AUTOMOTIVE", "TOOLS",     "GARDEN",          "OFFICE"};
const char *const kStatuses[] = {"ACTIVE",   "ACTIVE",   "ACTIVE", "ACTIVE",
                                 "SOLD_OUT", "INACTIVE", "DRAFT",  "PENDING_REVIEW"};
const char *const kBrands[] = {"Acme", "Nordwell", "Kirin Home", "Solenne", "Tatung", "Hoshi", "Vantage", "Lumo"};
// Listings are written in the sellers' languages, so some of the text is not ASCII.
const char *const kWords[] = {"wireless",
                              "stainless",
                              "portable",
                              "organic",
                              "cotton",
                              "premium",
                              "compact",
                              "waterproof",
                              "\xe8\x97\x8d\xe7\x89\x99",
                              "\xe7\x84\xa1\xe7\xb7\x9a",
                              "\xe4\xb8\x8d\xe9\x8f\xbd\xe9\x8b\xbc",
                              "\xe7\xb4\x94\xe6\xa3\x89"};
const char *const kCities[] = {"Taipei", "Taichung", "Kaohsiung", "Tainan", "Hsinchu", "Keelung"};
const char *const kCarriers[] = {"Black Cat", "HCT", "Chunghwa Post", "7-ELEVEN", "FamilyMart"};
const char *const kFeeTypes[] = {"STANDARD", "EXPRESS", "SAME_DAY", "STORE_PICKUP", "LOCKER"};

template<typename T, size_t N>
const T &pick(Lcg &rng, const T (&items)[N])
{
    return items[rng.below(int(N))];
}

std::string words(Lcg &rng, int count)
{
    std::string out;
    for (int i = 0; i < count; ++i) {
        if (i)
            out += ' ';
        out += pick(rng, kWords);
    }
    return out;
}

std::string dateTime(Lcg &rng)
{
    char buf[96]; // room for any int the compiler may assume
    std::snprintf(buf, sizeof buf, "20%02d-%02d-%02dT%02d:%02d:%02d.%03dZ", 22 + rng.below(3), 1 + rng.below(12),
                  1 + rng.below(28), rng.below(24), rng.below(60), rng.below(60), rng.below(1000));
    return buf;
}

// Prices as a server's decimal type writes them: whole amounts as integers, the rest with cents.
Json price(Lcg &rng, int maxWhole)
{
    const int whole = 1 + rng.below(maxWhole);
    if (rng.below(3) == 0)
        return Json(whole);
    return Json(whole + rng.below(100) / 100.0);
}

Json store(Lcg &rng, std::int64_t id)
{
    Json s = Json::object();
    s["id"] = id;
    s["name"] = std::string(pick(rng, kBrands)) + " Official Store";
    s["slug"] = "store-" + std::to_string(id);
    s["logoUrl"] = "https://cdn.porlu.tw/s/" + std::to_string(id) + ".png";
    s["rating"] = 3.0 + rng.below(200) / 100.0;
    s["verified"] = rng.below(4) != 0;
    s["city"] = pick(rng, kCities);
    s["country"] = "TW";
    s["followerCount"] = rng.below(250000);
    s["createdAt"] = dateTime(rng);
    return s;
}

Json product(Lcg &rng, std::int64_t id)
{
    const std::int64_t storeId = 5000 + rng.below(300);
    const std::string idText = std::to_string(id);
    const std::string status = pick(rng, kStatuses);
    Json p = Json::object();
    p["id"] = id;
    p["storeId"] = storeId;
    p["sellerId"] = 90000 + storeId;
    p["sku"] = "SKU-" + std::to_string(storeId) + "-" + idText;
    p["name"] = std::string(pick(rng, kBrands)) + " " + words(rng, 3);
    p["slug"] = "product-" + idText;
    p["shortDescription"] = words(rng, 3);
    p["description"] = words(rng, 6) + ", " + words(rng, 4) + ".";
    p["brand"] = pick(rng, kBrands);
    p["price"] = price(rng, 5000);
    p["originalPrice"] = price(rng, 8000);
    p["discountRate"] = rng.below(50) / 100.0;
    p["currency"] = "TWD";
    p["stock"] = rng.below(500);
    p["soldCount"] = rng.below(100000);
    p["viewCount"] = rng.below(2000000);
    p["rating"] = 1.0 + rng.below(400) / 100.0;
    p["reviewCount"] = rng.below(5000);
    p["weightGrams"] = 50 + rng.below(20000);
    p["minOrderQuantity"] = 1;
    p["maxOrderQuantity"] = 1 + rng.below(99);
    p["latitude"] = 22.0 + rng.below(300000) / 100000.0;
    p["longitude"] = 120.0 + rng.below(200000) / 100000.0;
    p["category"] = pick(rng, kCategories);
    p["status"] = status;
    p["featured"] = rng.below(10) == 0;
    p["freeShipping"] = rng.below(3) == 0;
    p["pickupAvailable"] = rng.below(2) == 0;
    p["deliveryAvailable"] = true;
    p["ageRestricted"] = false;
    p["createdAt"] = dateTime(rng);
    p["updatedAt"] = dateTime(rng);
    p["publishedAt"] = status == "DRAFT" ? Json() : Json(dateTime(rng));
    p["store"] = store(rng, storeId);
    Json options = Json::array();
    for (int i = 0, n = 1 + rng.below(2); i < n; ++i) {
        Json o = Json::object();
        o["id"] = id * 10 + i;
        o["label"] = i == 0 ? "Home delivery" : "Convenience store pickup";
        o["carrier"] = pick(rng, kCarriers);
        o["region"] = pick(rng, kCities);
        o["fee"] = price(rng, 150);
        o["estimatedDays"] = 1 + rng.below(5);
        o["cashOnDelivery"] = rng.below(2) == 0;
        options.push_back(std::move(o));
    }
    p["shippingOptions"] = std::move(options);
    const std::string media = "https://cdn.porlu.tw/p/" + idText + "/";
    p["thumbnailUrl"] = media + "thumb.jpg";
    Json images = Json::array();
    for (int i = 0, n = 1 + rng.below(3); i < n; ++i)
        images.push_back(media + std::to_string(i) + ".jpg");
    p["imageUrls"] = std::move(images);
    p["videoUrl"] = rng.below(8) == 0 ? Json(media + "video.mp4") : Json();
    Json fees = Json::object();
    for (int i = 0, n = 1 + rng.below(3); i < n; ++i)
        fees[kFeeTypes[i]] = price(rng, 200);
    p["pickupServiceTypeFees"] = std::move(fees);
    Json tags = Json::array();
    for (int i = 0, n = 1 + rng.below(3); i < n; ++i)
        tags.push_back(pick(rng, kWords));
    p["tags"] = std::move(tags);
    return p;
}

std::string pageText(int items = kItems)
{
    Lcg rng;
    Json content = Json::array();
    for (int i = 0; i < items; ++i)
        content.push_back(product(rng, 1'000'000 + i));
    Json sort = {{"empty", false}, {"sorted", true}, {"unsorted", false}};
    Json page = Json::object();
    page["totalElements"] = 48213;
    page["totalPages"] = 49;
    page["size"] = items;
    page["content"] = std::move(content);
    page["number"] = 0;
    page["sort"] = sort;
    page["numberOfElements"] = items;
    page["pageable"] = {{"offset", 0},     {"sort", sort},      {"paged", true},
                        {"pageNumber", 0}, {"pageSize", items}, {"unpaged", false}};
    page["first"] = true;
    page["last"] = false;
    page["empty"] = false;
    return dumpJson(page);
}

HttpResponse answer(const std::string &utf8)
{
    HttpResponse r;
    r.statusCode = 200;
    r.headers.insert(QStringLiteral("content-type"), QStringLiteral("application/json"));
    r.bodyBytes = QByteArray::fromStdString(utf8);
    return r;
}

struct Fixture {
    std::string utf8 = pageText();
    QString text = QString::fromStdString(utf8);
    Json parsed = parseJson(text);
    ApiClient client{QStringLiteral("http://127.0.0.1:1")};
    HttpResponse page = answer(utf8);
    std::string feedUtf8 = pageText(24);
    HttpResponse feed = answer(feedUtf8);
};

// Built after the application object and never destroyed, so the client's network manager does not
// outlive it.
Fixture &fixture()
{
    static Fixture *f = new Fixture;
    return *f;
}

void setBytes(benchmark::State &state)
{
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(fixture().utf8.size()));
}

// (a) What any caller pays: the text, as the transport hands it over, to a JSON tree.
void ParseJson(benchmark::State &state)
{
    const QString &text = fixture().text;
    for (auto _ : state)
        benchmark::DoNotOptimize(parseJson(text));
    setBytes(state);
}

// (a') The same without the UTF-16 to UTF-8 step, to see what that step costs.
void ParseJsonUtf8(benchmark::State &state)
{
    const std::string &utf8 = fixture().utf8;
    for (auto _ : state)
        benchmark::DoNotOptimize(parseJson(std::string_view(utf8)));
    setBytes(state);
}

// (a'') The reader alone, without the nesting check: parseJson before the check was added.
void ParseJsonUnchecked(benchmark::State &state)
{
    const std::string &utf8 = fixture().utf8;
    for (auto _ : state)
        benchmark::DoNotOptimize(Json::parse(utf8.begin(), utf8.end()));
    setBytes(state);
}

// The nesting check alone.
void JsonDepthCheck(benchmark::State &state)
{
    const std::string &utf8 = fixture().utf8;
    for (auto _ : state)
        benchmark::DoNotOptimize(jsonDepthWithinLimit(std::string_view(utf8)));
    setBytes(state);
}

// (b) What an endpoint does with a response body.
void Deserialize(benchmark::State &state)
{
    const Fixture &f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(f.client.deserialize(f.text, QStringLiteral("BenchPageProduct")));
    setBytes(state);
}

// (c) Records alone, from a tree already parsed.
void FromJson(benchmark::State &state)
{
    const Json &parsed = fixture().parsed;
    for (auto _ : state)
        benchmark::DoNotOptimize(BenchPageProduct::fromJson(parsed));
    setBytes(state);
}

// The limit: simdjson's own parse of the same bytes (a reused parser, as the decode keeps one per thread).
void SimdjsonParse(benchmark::State &state)
{
    const std::string &utf8 = fixture().utf8;
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(utf8.data(), utf8.size(), true).get(root) != simdjson::SUCCESS)
            state.SkipWithError("simdjson refused the page");
        benchmark::DoNotOptimize(root);
    }
    setBytes(state);
}

// The endpoints' decode of an answer from its bytes, before: text, tree, records by type name.
void TreeDecode(const HttpResponse &response, benchmark::State &state)
{
    for (auto _ : state) {
        auto job = std::make_unique<endpoint::RecordBodyDecode<BenchPageProduct>>("BenchPageProduct");
        job->fromText(decodeBodyBytes(response));
        benchmark::DoNotOptimize(job->result);
        // Records live on in the page's model; their release is not part of the decode.
        state.PauseTiming();
        job.reset();
        state.ResumeTiming();
    }
}

// And now, on the calling thread: records straight from simdjson's view.
void WireDecode(const HttpResponse &response, benchmark::State &state)
{
    for (auto _ : state) {
        auto job = std::make_unique<endpoint::RecordBodyDecode<BenchPageProduct>>("BenchPageProduct");
        endpoint::decodeBodyHere(*job, response);
        benchmark::DoNotOptimize(job->result);
        state.PauseTiming();
        job.reset();
        state.ResumeTiming();
    }
}

void PageTreeDecode(benchmark::State &state)
{
    TreeDecode(fixture().page, state);
    setBytes(state);
}
void PageWireDecode(benchmark::State &state)
{
    WireDecode(fixture().page, state);
    setBytes(state);
}
void FeedTreeDecode(benchmark::State &state)
{
    TreeDecode(fixture().feed, state);
}
// The feed page is below the worker's threshold, so this is its whole path.
void FeedWireDecode(benchmark::State &state)
{
    WireDecode(fixture().feed, state);
}

BENCHMARK(ParseJson)->Unit(benchmark::kMillisecond);
BENCHMARK(ParseJsonUtf8)->Unit(benchmark::kMillisecond);
BENCHMARK(ParseJsonUnchecked)->Unit(benchmark::kMillisecond);
BENCHMARK(JsonDepthCheck)->Unit(benchmark::kMillisecond);
BENCHMARK(Deserialize)->Unit(benchmark::kMillisecond);
BENCHMARK(FromJson)->Unit(benchmark::kMillisecond);
BENCHMARK(SimdjsonParse)->Unit(benchmark::kMillisecond);
BENCHMARK(PageTreeDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(PageWireDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(FeedTreeDecode)->Unit(benchmark::kMicrosecond);
BENCHMARK(FeedWireDecode)->Unit(benchmark::kMicrosecond);

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

QCoro::Task<void> awaitDecode(std::shared_ptr<endpoint::RecordBodyDecode<BenchPageProduct>> job, HttpResponse response,
                              QEventLoop *loop)
{
    co_await endpoint::decodeBody(job, std::move(response));
    loop->quit();
}

struct Split {
    double totalMs;
    double callerMs;
};

// The whole decode of the page as an endpoint awaits it: wall time until the records are back on the
// calling thread, and the CPU time the calling thread spent meanwhile (the rest of the time it waits in
// its event loop, free to paint).
Split awaitedDecode(const HttpResponse &response)
{
    auto job = std::make_shared<endpoint::RecordBodyDecode<BenchPageProduct>>("BenchPageProduct");
    QEventLoop loop;
    QElapsedTimer wall;
    const double cpu0 = threadCpuMs();
    wall.start();
    auto task = awaitDecode(job, response, &loop);
    if (!job->result)
        loop.exec();
    const Split s{double(wall.nsecsElapsed()) / 1e6, threadCpuMs() - cpu0};
    if (!job->result || job->result->content.size() != kItems)
        std::fprintf(stderr, "the awaited decode gave no page\n");
    return s;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Keeps each benchmark's time per iteration (the median when repeated) for the ratio at the end.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    std::map<std::string, double> times;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Iteration || median)
                times[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char **argv)
{
    // The client's network manager wants an application object; nothing here runs an event loop.
    int appArgc = 1;
    char appName[] = "bench_decode";
    char *appArgv[] = {appName, nullptr};
    QCoreApplication app(appArgc, appArgv);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;

    const Fixture &f = fixture();
    const auto decoded = BenchPageProduct::fromJson(f.parsed);
    if (!decoded || decoded->content.size() != kItems) {
        std::fprintf(stderr, "the page did not decode to %d products\n", kItems);
        return 1;
    }
    {
        endpoint::RecordBodyDecode<BenchPageProduct> job("BenchPageProduct");
        endpoint::decodeBodyHere(job, f.page);
        if (!job.result || !(*job.result == *decoded) || job.result->hashCode() != decoded->hashCode()) {
            std::fprintf(stderr, "the decode from simdjson's view gave another page\n");
            return 1;
        }
    }
    std::printf("page JSON: %zu bytes UTF-8 (%lld UTF-16 code units), %d products\n", f.utf8.size(),
                static_cast<long long>(f.text.size()), kItems);

    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto parse = reporter.times.find("ParseJson");
    const auto deserialize = reporter.times.find("Deserialize");
    if (parse != reporter.times.end() && deserialize != reporter.times.end() && parse->second > 0) {
        const double ratio = deserialize->second / parse->second;
        std::printf("deserialize / parseJson = %.2f (limit 2.00): %s\n", ratio, ratio <= 2.0 ? "within" : "ABOVE");
    }
    const auto bare = reporter.times.find("SimdjsonParse");
    const auto tree = reporter.times.find("PageTreeDecode");
    const auto wire = reporter.times.find("PageWireDecode");
    if (bare != reporter.times.end() && tree != reporter.times.end() && wire != reporter.times.end()) {
        std::vector<double> totals, callers;
        for (int i = 0; i < porlu::bench::iterations(41); ++i) {
            const Split s = awaitedDecode(f.page);
            totals.push_back(s.totalMs);
            callers.push_back(s.callerMs);
        }
        const double total = median(totals), caller = median(callers);
        const double bareMs = bare->second, treeMs = tree->second, wireMs = wire->second;
        std::printf("1,000-product page, %zu bytes:\n", f.utf8.size());
        std::printf("  simdjson bare parse            %7.2f ms\n", bareMs);
        std::printf("  before: tree decode            %7.2f ms, all of it on the UI thread\n", treeMs);
        std::printf("  now: decode on one thread      %7.2f ms (%.2fx simdjson's parse, limit 3.00: %s)\n", wireMs,
                    wireMs / bareMs, wireMs <= 3 * bareMs ? "within" : "ABOVE");
        std::printf("  now: awaited, on a worker      %7.2f ms total (limit 16.00: %s), %.3f ms on the UI thread "
                    "(limit 2.00: %s)\n",
                    total, total <= 16 ? "within" : "ABOVE", caller, caller <= 2 ? "within" : "ABOVE");
        std::printf("  before / now = %.1fx total, %.0fx on the UI thread\n", treeMs / total, treeMs / caller);
    }
    const auto feedTree = reporter.times.find("FeedTreeDecode");
    const auto feedWire = reporter.times.find("FeedWireDecode");
    if (feedTree != reporter.times.end() && feedWire != reporter.times.end())
        std::printf("24-product feed page, %zu bytes: before %.1f us, now %.1f us (%.2fx): %s\n", f.feedUtf8.size(),
                    feedTree->second, feedWire->second, feedWire->second / feedTree->second,
                    feedWire->second <= feedTree->second ? "no slower" : "SLOWER");
    const auto checked = reporter.times.find("ParseJsonUtf8");
    const auto unchecked = reporter.times.find("ParseJsonUnchecked");
    if (checked != reporter.times.end() && unchecked != reporter.times.end() && unchecked->second > 0) {
        const double ratio = checked->second / unchecked->second;
        std::printf("parseJson with the nesting check / without = %.3f (limit 1.050): %s\n", ratio,
                    ratio <= 1.05 ? "within" : "ABOVE");
    }
    return 0;
}
