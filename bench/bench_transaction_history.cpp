// The transaction history's work per page: a page of 24 merged into the loaded transactions without repeated
// ids, then narrowed to one kind, over 2,500 and 5,000 loaded rows side by side (the larger should cost
// at most about twice the smaller).
#include "features/wallet/presentation/utils/transaction_labels.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

using porlu::api::Transaction;
using porlu::api::TransactionTypeEnum;

QList<Transaction> historyRows(qint64 first, int count)
{
    static const TransactionTypeEnum kinds[] = {TransactionTypeEnum::DEPOSIT, TransactionTypeEnum::PAYMENT,
                                                TransactionTypeEnum::BET, TransactionTypeEnum::RECEIVE};
    QList<Transaction> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        Transaction row;
        row.id = first + i;
        row.userId = 7;
        row.currency = QStringLiteral("USDT");
        row.type = kinds[i % 4];
        row.amount = porlu::api::Number(i % 2 ? -3.5 : 12.5);
        row.description = QStringLiteral("Order %1").arg(first + i);
        rows.append(std::move(row));
    }
    return rows;
}

void BM_MergeAPageAndFilter(benchmark::State &state)
{
    const QList<Transaction> loaded = historyRows(1, static_cast<int>(state.range(0)));
    // Two of the page's rows repeat loaded ids, as a page that overlaps the previous one does.
    const QList<Transaction> page = historyRows(state.range(0) - 1, 24);
    for (auto _ : state) {
        const QList<Transaction> merged = porlu::features::wallet::mergeTransactionPage(loaded, page);
        const QList<Transaction> shown = porlu::features::wallet::transactionsOfType(merged, TransactionTypeEnum::BET);
        benchmark::DoNotOptimize(shown.size());
    }
    state.SetItemsProcessed(state.iterations() * (state.range(0) + 24));
}

} // namespace

BENCHMARK(BM_MergeAPageAndFilter)->Arg(2500)->Arg(5000)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
