// The favourites page opened over 50 and over 500 stored products, side by side in one run: from the page's
// construction to its first painted list. The stored list is read once and only the rows in view are built,
// so ten times the products may cost at most twelve times the opening.
#include "bench_mode.h"
#include "core/router/app_router.h"
#include "core/services/favorite_service.h"
#include "core/services/key_value_store.h"
#include "core/ui_kit/lazy_list_view.h"
#include "features/product/presentation/pages/favorites_page.h"

#include "porlu/api/json.h"

#include "localizations_scope.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>

#include <string>

using namespace porlu;

namespace {

// One stored favourite as FavoriteService writes it: the product's JSON record.
QString productEntry(int id)
{
    const std::string n = std::to_string(id);
    return QString::fromStdString(
        "{\"id\":" + n + ",\"title\":\"Ceramic pour-over kettle " + n
        + "\",\"description\":\"Stoneware, 350 ml, glazed by hand\",\"price\":480,\"priceUsdt\":15.2,"
          "\"currency\":\"TWD\",\"stock\":5,\"category\":\"HOME\",\"sellerId\":1002,\"enablePlatformDelivery\":false,"
          "\"status\":\"ON_SALE\",\"reviewCount\":3,\"viewCount\":120,\"salesCount\":8,\"minStock\":0,"
          "\"productType\":\"PHYSICAL\",\"reportCount\":0,\"imageUrls\":[]}");
}

void BM_OpenFavorites(benchmark::State &state)
{
    const int count = static_cast<int>(state.range(0));
    // The store keeps a list as the JSON array of its texts.
    api::Json entries = api::Json::array();
    for (int i = 1; i <= count; ++i)
        entries.push_back(productEntry(i).toStdString());
    core::MemoryKeyValueStore store(
        QHash<QString, QString>{{core::FavoriteService::kKey, QString::fromStdString(entries.dump())}});
    const bool kept = store.getStringList(core::FavoriteService::kKey).value_or(QStringList()).size() == count;
    core::FavoriteService favorites(store);
    core::AppRouter router(nullptr, nullptr);
    int built = 0;
    for (auto _ : state) {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        window.resize(900, 900);
        window.show();
        QElapsedTimer clock;
        clock.start();
        auto *page = new features::product::FavoritesPage(router, {.favorites = favorites}, &window);
        layout->addWidget(page);
        page->show();
        const bool loaded = kept && QTest::qWaitFor([page] { return !page->isLoading(); }, 60000);
        page->grab();
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        if (!loaded || page->favorites().size() != count) {
            state.SkipWithError("the favourites did not load");
            break;
        }
        built = page->list()->liveRowCount();
    }
    state.counters["rowsBuilt"] = built;
}

} // namespace

BENCHMARK(BM_OpenFavorites)
    ->Arg(50)
    ->Arg(500)
    ->Iterations(porlu::bench::iterations(5))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    l10n::LocalizationsScope::instance().setLocale(QStringLiteral("en"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
