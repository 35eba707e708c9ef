// The product board filled to 200 posts against a loopback server: appending one page of five posts to a
// board of 200 side by side with appending it to a board of 5, in one run. The time runs from the call to
// the laid-out board ("applied_ms": until the answer is in the state); the counter "built" is the cards
// made for the append (only the new ones).
// Built only with -DPORLU_BUILD_BENCH=ON.
#include "bench_mode.h"
#include "core/async/detached_task.h"
#include "core/router/app_router.h"
#include "features/product/presentation/widgets/product_board_section.h"

#include "porlu/api/api/product_board_api.h"
#include "porlu/api/json.h"
#include "porlu/http/http_server.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTest>

#include <memory>

using namespace porlu;
using porlu::features::product::ProductBoardSection;

namespace {

// Every page of every board holds five posts and is never the last.
http::HttpReply boardPage(const http::HttpRequest &request)
{
    qint64 page = 1;
    for (const auto &[key, value] : request.rawQueryPairs()) {
        if (key == "page")
            page = value.toLongLong();
    }
    api::Json content = api::Json::array();
    for (qint64 i = 0; i < 5; ++i) {
        const qint64 id = (page - 1) * 5 + i + 1;
        content.push_back({{"id", id},
                           {"productId", 1},
                           {"authorUsername", "buyer" + std::to_string(id)},
                           {"authorBadge", id % 3 == 0 ? "PURCHASED_BUYER" : "USER"},
                           {"body", "A question about the kettle, number " + std::to_string(id)
                                        + ", long enough to wrap over a line or two on the card."},
                           {"pinned", id == 1},
                           {"likeCount", id % 7},
                           {"replyCount", id % 4},
                           {"createdAt", "2026-01-10T02:00:00Z"}});
    }
    http::HttpReply reply;
    reply.body = QByteArray::fromStdString(api::Json{{"content", content}, {"last", false}}.dump());
    return reply;
}

struct Loopback {
    http::HttpServer server{boardPage};
    std::unique_ptr<api::ApiClient> client;
    std::unique_ptr<api::ProductBoardApi> api;
    core::AppRouter router{std::unique_ptr<core::AutoRouteGuard>(), std::unique_ptr<core::AutoRouteGuard>()};
    Loopback()
    {
        server.listen(QHostAddress::LocalHost, 0);
        client = std::make_unique<api::ApiClient>(QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()));
        api = std::make_unique<api::ProductBoardApi>(*client);
    }
};

Loopback &loopback()
{
    static Loopback instance;
    return instance;
}

QCoro::Task<> load(ProductBoardSection *board, bool reset, bool *done)
{
    co_await board->loadPosts(reset);
    *done = true;
}

bool loadPage(ProductBoardSection *board, bool reset)
{
    bool done = false;
    core::startDetached(load(board, reset, &done), QStringLiteral("bench board page"));
    return QTest::qWaitFor([&done] { return done; }, 10000);
}

// A shown board in a scrolling window, filled to that many posts.
struct Board {
    QScrollArea window;
    ProductBoardSection *board;
    explicit Board(int posts)
    {
        api::ProductBoardApi *endpoint = loopback().api.get();
        board = new ProductBoardSection(loopback().router, [endpoint] { return endpoint; }, {1, true, false});
        window.setWidgetResizable(true);
        window.setWidget(board);
        window.resize(900, 900);
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
        loadPage(board, true);
        while (board->posts().size() < posts)
            loadPage(board, false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QApplication::processEvents();
    }
};

void appendToBoardOf(benchmark::State &state)
{
    const int posts = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Board fixture(posts);
        const int builtBefore = fixture.board->builtCardCount();
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        loadPage(fixture.board, false);
        const qint64 applied = timer.nsecsElapsed();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QApplication::processEvents();
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        state.counters["applied_ms"] = double(applied) / 1e6;
        state.counters["built"] = fixture.board->builtCardCount() - builtBefore;
        state.counters["shown"] = double(fixture.board->postCards().size());
    }
}
BENCHMARK(appendToBoardOf)
    ->Arg(5)
    ->Arg(200)
    ->Iterations(porlu::bench::iterations(5))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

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
