// The seller's orders tab scrolled step by step, down its list and back up, over 20 loaded orders and over
// 2,000, side by side in one run. The steps over 2,000 orders run over the same stretch of pixels as those
// over 20 (from the top, and around the 1,000th order), so they differ only in how many orders the tab
// holds. Each step is the scroll and the paint that follows it; the counters give the median and mean step,
// their ratio to the steps over 20 orders, the cards built per step and the most card rows alive at once
// against what the viewport and the list's overscan can hold.
#include "bench_mode.h"
#include "features/seller/domain/seller_order_tabs.h"
#include "features/seller/presentation/orders/seller_order_list_card.h"
#include "features/seller/presentation/orders/seller_order_management_page.h"

#include "core/router/app_router.h"
#include "core/theme/app_theme.h"
#include "core/theme/kit_style.h"
#include "core/ui_kit/lazy_list_view.h"

#include "porlu/api/api/member_orders_api.h"
#include "porlu/api/json.h"

#include "localizations_scope.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

using porlu::api::Json;
using porlu::api::Order;
using porlu::core::LazyListView;
using porlu::features::seller::SellerOrderCardServices;
using porlu::features::seller::SellerOrderListCard;
using porlu::features::seller::SellerOrdersTabState;
using porlu::features::seller::SellerOrdersTabView;

namespace {

constexpr int kWidth = 1200;
constexpr int kHeight = 900;
// About a third of the window: what a quick turn of the wheel moves.
constexpr int kStepPixels = 300;
constexpr int kSmallTab = 20;
// The short mode's large tab holds 60 orders.
const int kLargeTab = porlu::bench::sized(2000, 60);
// LazyListView's own overscan above and below the viewport.
constexpr int kListOverscan = 400;

const std::array<const char *, 7> kStatuses = {
    "PENDING_SHIPMENT", "RETURN_REQUESTED",        "DISPUTE_OPENED",  "DISPUTE_RESPONDED",
    "SHIPPED",          "DELIVERY_PICKUP_DELAYED", "COMPLETED_FINAL",
};

// Order n: every card variant in turn (seven statuses; a buyer with a name, with only a user name, with
// neither), one or two lines, so the first 20 orders of both tabs are the same.
Order benchOrder(int n)
{
    const std::string id = "SO" + std::to_string(2026000000 + n);
    Json lines = Json::array();
    lines.push_back({{"productTitle", "阿里山烏龍茶 Alishan oolong, 150 g tin no. " + std::to_string(n)},
                     {"quantity", 1 + n % 3},
                     {"lineAmountUsdt", 12.5}});
    if (n % 2 == 0)
        lines.push_back({{"productTitle", "Tea cup"}, {"quantity", 1}, {"unitPriceUsdt", 3}});
    Json json = {{"id", id},
                 {"version", 1},
                 {"productId", 5001},
                 {"buyerId", 7000 + n},
                 {"sellerId", 42},
                 {"quantity", 1 + n % 3},
                 {"itemCount", n % 2 == 0 ? 2 : 1},
                 {"orderTitle", "Alishan oolong " + std::to_string(n)},
                 {"shippingFee", 0},
                 {"productPrice", 12.5},
                 {"orderAmount", 12.5 + n % 10},
                 {"currency", "USDT"},
                 {"status", kStatuses[static_cast<std::size_t>(n) % kStatuses.size()]},
                 {"orderItems", lines},
                 {"createdAt", "2026-01-20T10:00:00Z"},
                 {"updatedAt", "2026-01-20T10:00:00Z"}};
    if (n % 3 == 0)
        json["buyerName"] = "林小姐 Lin Mei-hua " + std::to_string(n);
    else if (n % 3 == 1)
        json["buyerUsername"] = "buyer_" + std::to_string(n);
    return Order::fromJson(json).value();
}

QList<Order> benchOrders(int count)
{
    QList<Order> orders;
    orders.reserve(count);
    for (int n = 0; n < count; ++n)
        orders.append(benchOrder(n));
    return orders;
}

// What the cards work with; the bench never taps them, so nothing is sent or pushed.
struct CardServices {
    porlu::api::MemberOrdersApi orders;
    porlu::core::AppRouter router{porlu::core::AppRouter::GuardServices{}};
};

// Made in main, inside the application's life.
CardServices *g_cardServices = nullptr;

CardServices &cardServices()
{
    return *g_cardServices;
}

QCoro::Task<> benchNoRefresh()
{
    co_return;
}

// A tab showing `count` loaded orders, its last page short (nothing more to load).
std::unique_ptr<SellerOrdersTabView> tabOf(int count)
{
    auto view = std::make_unique<SellerOrdersTabView>(0, SellerOrdersTabView::Hooks{
                                                             .buildCard =
                                                                 [](const Order &order) {
                                                                     return new SellerOrderListCard(
                                                                         order, SellerOrderCardServices{
                                                                                    .orders = cardServices().orders,
                                                                                    .router = cardServices().router,
                                                                                    .onRefresh = benchNoRefresh,
                                                                                    .host = {},
                                                                                });
                                                                 },
                                                             .load = {},
                                                         });
    view->resize(kWidth, kHeight);
    view->show();
    SellerOrdersTabState state;
    state.orders = benchOrders(count);
    state.page =
        (count + porlu::features::seller::kSellerOrderPageSize - 1) / porlu::features::seller::kSellerOrderPageSize;
    state.hasMore = false;
    state.generation = 1;
    view->display(state);
    QCoreApplication::processEvents();
    return view;
}

// The offsets a pass visits: down from `from` in steps to `from + length`, then back up to `from`.
std::vector<int> pingPong(int from, int length)
{
    std::vector<int> offsets;
    for (int offset = from; offset <= from + length; offset += kStepPixels)
        offsets.push_back(offset);
    for (int offset = from + length - kStepPixels; offset > from; offset -= kStepPixels)
        offsets.push_back(offset);
    return offsets;
}

// The stretch the 20-order tab can scroll: both tabs step over this many pixels.
int smallTabScrollLength()
{
    static const int length = [] {
        const std::unique_ptr<SellerOrdersTabView> tab = tabOf(kSmallTab);
        LazyListView *list = tab->listView();
        // Heights are estimated until a row is built: one pass measures them all.
        for (int offset = 0; offset <= list->maxScrollOffset(); offset += kStepPixels)
            list->setScrollOffset(offset);
        return list->maxScrollOffset();
    }();
    return length;
}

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

// The steps over 20 orders, from the top: what the steps over 2,000 are set against.
struct SmallTabSteps {
    double medianUs = 0;
    double meanUs = 0;
};
SmallTabSteps g_smallTab;

// args: the orders loaded, the order whose card the stretch begins at (0: the list's top, summary included).
void BM_ScrollStep(benchmark::State &state)
{
    const int count = static_cast<int>(state.range(0));
    const int startOrder = static_cast<int>(state.range(1));
    const int length = smallTabScrollLength();
    const std::unique_ptr<SellerOrdersTabView> tab = tabOf(count);
    LazyListView *list = tab->listView();
    if (!list) {
        state.SkipWithError("the tab shows no list");
        return;
    }
    // Row 0 is the summary, so order k is row k + 1; a pass measures every row of the stretch first.
    const auto stretchStart = [&] {
        return startOrder == 0 ? 0 : list->rowTop(startOrder + 1) + list->padding().top();
    };
    list->setScrollOffset(stretchStart());
    for (const int offset : pingPong(stretchStart(), length))
        list->setScrollOffset(offset);
    const int from = stretchStart();
    const std::vector<int> offsets = pingPong(from, length);
    if (from + length > list->maxScrollOffset()) {
        state.SkipWithError("the stretch runs past the list's end");
        return;
    }
    list->setScrollOffset(offsets.front());
    QCoreApplication::processEvents();

    std::vector<double> stepsUs;
    int maxLive = 0;
    int minCardHeight = kHeight;
    const int builtBefore = list->builtRowTotal();
    std::size_t next = 1;
    QElapsedTimer clock;
    for (auto _ : state) {
        const int offset = offsets[next];
        next = (next + 1) % offsets.size();
        clock.start();
        list->setScrollOffset(offset);
        // The paint of what the step brought into sight.
        QCoreApplication::processEvents();
        const double us = static_cast<double>(clock.nsecsElapsed()) / 1e3;
        state.SetIterationTime(us / 1e6);
        stepsUs.push_back(us);
        maxLive = std::max(maxLive, list->liveRowCount());
        // The cards only: the summary and the end row are the two rows the bound adds.
        for (int row = 1; row <= count; ++row) {
            if (const QWidget *widget = list->liveRow(row))
                minCardHeight = std::min(minCardHeight, widget->height());
        }
    }
    // Every card that meets the viewport or the overscan on either side, one cut at each end, and the summary
    // and end rows.
    const int bound = static_cast<int>(std::ceil(static_cast<double>(list->viewport()->height() + 2 * kListOverscan)
                                                 / std::max(1, minCardHeight)))
                      + 2 + 2;
    const double median = medianOf(stepsUs);
    const double mean = meanOf(stepsUs);
    if (count == kSmallTab && startOrder == 0)
        g_smallTab = {median, mean};
    state.counters["loaded"] = count;
    state.counters["stepPx"] = kStepPixels;
    state.counters["step_median_us"] = median;
    state.counters["step_mean_us"] = mean;
    if (g_smallTab.medianUs > 0 && g_smallTab.meanUs > 0) {
        state.counters["median_vs_20"] = median / g_smallTab.medianUs;
        state.counters["mean_vs_20"] = mean / g_smallTab.meanUs;
    }
    state.counters["cards_built_per_step"] = static_cast<double>(list->builtRowTotal() - builtBefore)
                                             / static_cast<double>(std::max<std::size_t>(1, stepsUs.size()));
    state.counters["live_rows_max"] = maxLive;
    state.counters["live_rows_bound"] = bound;
    if (maxLive > bound)
        state.SkipWithError("more rows alive than the viewport and overscan hold");
}

// What a step is made of: one card built, measured and placed as the list does it, by status (args: the
// index into kStatuses; the buyer and lines vary with it too).
void BM_BuildCard(benchmark::State &state)
{
    const Order order = benchOrder(static_cast<int>(state.range(0)));
    QWidget host;
    host.resize(kWidth, kHeight);
    host.show();
    QElapsedTimer clock;
    for (auto _ : state) {
        clock.start();
        auto *card = new SellerOrderListCard(order, SellerOrderCardServices{
                                                        .orders = cardServices().orders,
                                                        .router = cardServices().router,
                                                        .onRefresh = benchNoRefresh,
                                                        .host = {},
                                                    });
        card->setParent(&host);
        const int height = card->hasHeightForWidth() ? card->heightForWidth(kWidth) : card->sizeHint().height();
        card->setGeometry(0, 0, kWidth, height);
        card->show();
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
        delete card;
    }
    state.SetLabel(kStatuses[static_cast<std::size_t>(state.range(0))]);
}

// The other part: painting the rows in sight, the list standing still (args: the orders loaded).
void BM_PaintSight(benchmark::State &state)
{
    const std::unique_ptr<SellerOrdersTabView> tab = tabOf(static_cast<int>(state.range(0)));
    LazyListView *list = tab->listView();
    list->setScrollOffset(kStepPixels);
    QCoreApplication::processEvents();
    QElapsedTimer clock;
    for (auto _ : state) {
        clock.start();
        tab->repaint();
        state.SetIterationTime(static_cast<double>(clock.nsecsElapsed()) / 1e9);
    }
}

} // namespace

// Over 20 orders first: the others are set against it. Then 2,000 over the same stretch from the top, and
// from the 1,000th order.
BENCHMARK(BM_ScrollStep)
    ->Args({kSmallTab, 0})
    ->Args({kLargeTab, 0})
    ->Args({kLargeTab, kLargeTab / 2})
    ->Iterations(porlu::bench::iterations(600))
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildCard)
    ->DenseRange(0, 6)
    ->Iterations(porlu::bench::iterations(100))
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintSight)
    ->Arg(kSmallTab)
    ->Arg(kLargeTab)
    ->Iterations(porlu::bench::iterations(100))
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app.setPalette(porlu::core::AppTheme::lightTheme().palette());
    porlu::core::applyAppTheme(porlu::core::AppTheme::lightTheme());
    porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs);
    CardServices services;
    g_cardServices = &services;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
