// The orders tab appending a page of 24 orders to a tab that already shows 79 pages (about 1,900 orders),
// and the first page, side by side; each against the bare mergeUniqueBy of the same lists, which rebuilds
// its key set from the whole list on every call. The counters give the live card rows after each append.
#include "bench_mode.h"
#include "core/theme/app_theme.h"
#include "core/ui_kit/lazy_list_view.h"
#include "core/utils/merge_unique_by.h"
#include "features/orders/presentation/orders_tab_view_model.h"
#include "features/orders/presentation/widgets/order_card_widget.h"
#include "features/orders/presentation/widgets/orders_tab_content.h"

#include "localizations_scope.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

using porlu::api::Order;
using porlu::core::mergeUniqueBy;
using porlu::features::orders::OrderCardWidget;
using porlu::features::orders::OrdersTabContent;
using porlu::features::orders::OrdersTabState;

namespace {

constexpr int kPageSize = 24;

QString keyOf(const Order &order)
{
    return order.id;
}

QList<Order> pageOf(int pageIndex)
{
    QList<Order> page;
    for (int i = 0; i < kPageSize; ++i) {
        Order order;
        const int n = pageIndex * kPageSize + i;
        order.id = u"O"_qs + QString::number(100000 + n);
        order.sellerId = 1002 + n % 7;
        order.quantity = 1 + n % 3;
        order.itemCount = 1;
        order.orderTitle = u"泰式奶茶 Thai milk tea no. "_qs + QString::number(n);
        order.productPrice = porlu::api::Number(1.5 + n % 10);
        order.orderAmount = porlu::api::Number(3.25 + n % 10);
        order.currency = u"TWD"_qs;
        order.status = n % 2 ? porlu::api::OrderStatusEnum::PENDING_SHIPMENT : porlu::api::OrderStatusEnum::SHIPPED;
        page.append(order);
    }
    return page;
}

QList<Order> loadedBefore(int pageIndex)
{
    QList<Order> orders;
    for (int p = 0; p < pageIndex; ++p)
        orders += pageOf(p);
    return orders;
}

struct Tab {
    std::unique_ptr<OrdersTabContent> content;
    OrdersTabState state;
};

// A tab showing the pages before `pageIndex`, scrolled to its end as a reader who asked for more.
Tab tabWith(int pageIndex)
{
    Tab tab;
    tab.content = std::make_unique<OrdersTabContent>(
        1, OrdersTabContent::Hooks{
               .buildCard = [](const Order &order) { return new OrderCardWidget(order, {}, nullptr); },
               .load = {},
               .goShopping = {},
           });
    tab.content->resize(1200, 900);
    tab.content->show();
    tab.state.orders = loadedBefore(pageIndex);
    tab.state.isLoading = true;
    tab.content->display(tab.state);
    if (porlu::core::LazyListView *list = tab.content->listView())
        list->setScrollOffset(list->maxScrollOffset());
    QCoreApplication::processEvents();
    return tab;
}

void BM_AppendPage(benchmark::State &state)
{
    const int pageIndex = static_cast<int>(state.range(0));
    const QList<Order> incoming = pageOf(pageIndex);
    int live = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Tab tab = tabWith(pageIndex);
        state.ResumeTiming();
        tab.state.orders = mergeUniqueBy(tab.state.orders, incoming, keyOf);
        tab.state.isLoading = false;
        tab.state.hasMore = true;
        tab.content->display(tab.state);
        state.PauseTiming();
        live = tab.content->listView() ? tab.content->listView()->liveRowCount() : 0;
        tab.content.reset();
        state.ResumeTiming();
    }
    state.counters["liveRows"] = live;
    state.counters["loaded"] = pageIndex * kPageSize + kPageSize;
}

void BM_BareMerge(benchmark::State &state)
{
    const int pageIndex = static_cast<int>(state.range(0));
    const QList<Order> loaded = loadedBefore(pageIndex);
    const QList<Order> incoming = pageOf(pageIndex);
    for (auto _ : state) {
        QList<Order> merged = mergeUniqueBy(loaded, incoming, keyOf);
        benchmark::DoNotOptimize(merged);
    }
}

} // namespace

// The first page (index 0) and the 80th (index 79).
BENCHMARK(BM_AppendPage)->Arg(0)->Arg(79)->Iterations(porlu::bench::iterations(30))->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareMerge)->Arg(0)->Arg(79)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app.setPalette(porlu::core::AppTheme::lightTheme().palette());
    porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
