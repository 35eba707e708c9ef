// The guest cart's cost of reading and rewriting a 200-line cart (one quantity change), against the bare
// parse and dump of the same 200 stored texts with the same preference-store read and write, side by side.
#include "core/services/key_value_store.h"
#include "features/cart/domain/services/guest_cart_service.h"

#include "porlu/api/json.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <nlohmann/json.hpp>

#include <string>

using porlu::core::MemoryKeyValueStore;
using porlu::features::cart::GuestCartService;

namespace {

const QString kKey = QStringLiteral("guest_cart_items_v1");

// 200 lines as the cart writes them: titles in two scripts, decimal prices, a chosen SKU on every third.
QStringList storedCart()
{
    QStringList texts;
    for (int i = 0; i < 200; ++i) {
        porlu::api::Json specifications = porlu::api::Json::object();
        if (i % 3 == 0)
            specifications["SKU"] = "Size " + std::to_string(i % 7);
        const porlu::api::Json line = {
            {"id", -1000 - i},
            {"productId", 14000 + i},
            {"productTitle", "泰式奶茶 Thai milk tea, large cup no. " + std::to_string(i)},
            {"productDescription", "Brewed daily from Ceylon leaves; 冰塊與甜度可選。"},
            {"productImage", "https://cdn.example.com/products/" + std::to_string(i) + ".webp"},
            {"quantity", 1 + i % 4},
            {"unitPrice", 1.99 + i},
            {"currency", "USDT"},
            {"subtotal", 1.99 + i},
            {"totalPrice", 1.99 + i},
            {"sellerId", 1002 + i % 5},
            {"selectedSpecifications", specifications},
            {"sku", i % 3 == 0 ? "Size " + std::to_string(i % 7) : std::to_string(14000 + i)},
            {"availableStock", 50},
            {"isInStock", true},
            {"canPurchase", true},
            {"purchaseRestrictionReason", nullptr}};
        texts.append(QString::fromStdString(porlu::api::dumpJson(line)));
    }
    return texts;
}

void BM_GuestCartChangeOfA200LineCart(benchmark::State &state)
{
    MemoryKeyValueStore store;
    GuestCartService cart(store);
    {
        auto seed = store.setStringList(kKey, storedCart());
        benchmark::DoNotOptimize(seed.isReady());
    }
    qint64 quantity = 1;
    for (auto _ : state) {
        // The in-memory store answers at once, so the change has ended when the call returns.
        auto change = cart.updateQuantity(-1100, quantity = quantity % 9 + 1);
        if (!change.isReady())
            state.SkipWithError("the change did not end at once");
    }
}

void BM_BareParseAndDumpOfTheSameTexts(benchmark::State &state)
{
    MemoryKeyValueStore store;
    {
        auto seed = store.setStringList(kKey, storedCart());
        benchmark::DoNotOptimize(seed.isReady());
    }
    for (auto _ : state) {
        const QStringList texts = store.getStringList(kKey).value_or(QStringList());
        QStringList written;
        written.reserve(texts.size());
        for (const QString &text : texts) {
            const nlohmann::ordered_json json = nlohmann::ordered_json::parse(text.toStdString());
            written.append(QString::fromStdString(json.dump()));
        }
        auto write = store.setStringList(kKey, std::move(written));
        benchmark::DoNotOptimize(write.isReady());
    }
}

} // namespace

BENCHMARK(BM_GuestCartChangeOfA200LineCart)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareParseAndDumpOfTheSameTexts)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
