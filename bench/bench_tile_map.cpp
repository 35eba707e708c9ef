// Panning the tile map a screen width with every tile in memory, against drawing the same tiles (each its own
// image) with QPainter at the same places, side by side in one run.
#include "bench_mode.h"
#include "core/widgets/tile_map_widget.h"

#include "porlu/http/http_server.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using porlu::core::GeoPosition;
using porlu::core::MapTileKey;
using porlu::core::TileMapWidget;

namespace {

// The pan covers 800 px in 80 steps, so each step moves the map 10 px; the last offset is 790 px.
constexpr int kSteps = 80;
constexpr QSize kView(800, 600);
const GeoPosition kTaipei{25.033, 121.5654};

QImage tileImage()
{
    QImage image(TileMapWidget::kTileSize, TileMapWidget::kTileSize, QImage::Format_RGB32);
    image.fill(QColor(0xB5, 0xD0, 0xD0));
    return image;
}

// QBuffer writes straight into the byte array, so the encoded picture is complete once save
// returns.
QByteArray tilePng()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    tileImage().save(&buffer, "PNG");
    return bytes;
}

// The emptiness test matters because all_of holds for an empty list: a map that shows no tiles yet
// would otherwise count as loaded.
bool allVisibleLoaded(const TileMapWidget &map)
{
    const QList<MapTileKey> tiles = map.visibleTiles();
    return !tiles.isEmpty()
           && std::all_of(tiles.begin(), tiles.end(), [&map](const MapTileKey &key) { return map.hasTile(key); });
}

void BM_MapPanning(benchmark::State &state)
{
    const QByteArray png = tilePng();
    // The handler keeps a reference to the PNG, so the bytes are declared before the server and
    // outlive it.
    porlu::http::HttpServer server([&png](const porlu::http::HttpRequest &) {
        porlu::http::HttpReply reply;
        reply.body = png;
        reply.contentType = "image/png";
        reply.headers = {{"Cache-Control", "max-age=3600"}};
        return reply;
    });
    // Port 0 lets the system pick a free one; listening has to come before serverPort() is read
    // for the tile address.
    server.listen(QHostAddress::LocalHost, 0);
    QTemporaryDir cache;
    TileMapWidget map(TileMapWidget::Options{
        QStringLiteral("http://127.0.0.1:%1/tiles/{z}/{x}/{y}.png").arg(server.serverPort()), cache.path()});
    map.resize(kView);
    const QPointF world = TileMapWidget::project(kTaipei, 15);
    // Both ends of the pan loaded first, so the figure is drawing alone.
    for (const QPointF &at : {world, world + QPointF(kView.width(), 0)}) {
        // The first view reaches 400 px either side of the start and the second continues from
        // there to 1,200 px, so together they hold the tiles of the views between them.
        map.moveTo(TileMapWidget::unproject(at, 15), 15);
        if (!QTest::qWaitFor([&map] { return allVisibleLoaded(map); }, 20000)) {
            state.SkipWithError("the tiles did not load");
            return;
        }
    }
    QImage canvas(kView, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        for (int step = 0; step < kSteps; ++step) {
            map.moveTo(TileMapWidget::unproject(world + QPointF(double(kView.width()) * step / kSteps, 0), 15), 15);
            // Rendering paints into the canvas at once, without the widget being shown or an event
            // loop running.
            map.render(&canvas);
        }
        benchmark::DoNotOptimize(canvas.constBits());
    }
}
BENCHMARK(BM_MapPanning)->Unit(benchmark::kMillisecond)->MinTime(porlu::bench::minTime(0.5));

void BM_PlainTiles(benchmark::State &state)
{
    // The same tiles the map shows, each its own image as in the map's memory, drawn where the map draws them.
    const QPointF world = TileMapWidget::project(kTaipei, 15);
    // World pixel of the view's top left corner when the starting point is at its centre.
    const QPointF origin = world - QPointF(kView.width() / 2.0, kView.height() / 2.0);
    constexpr int kSize = TileMapWidget::kTileSize;
    QHash<QPoint, QImage> tiles;
    const int y0 = int(std::floor(origin.y() / kSize));
    const int y1 = int(std::floor((origin.y() + kView.height()) / kSize));
    const int x0 = int(std::floor(origin.x() / kSize));
    // Twice the width leaves room for the whole pan: the last view's right edge lies 790 + 800 =
    // 1,590 px from the origin, inside the 1,600 covered here.
    const int x1 = int(std::floor((origin.x() + 2 * kView.width()) / kSize));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            tiles.insert(QPoint(x, y), tileImage());
    QImage canvas(kView, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        for (int step = 0; step < kSteps; ++step) {
            QPainter painter(&canvas);
            const QPointF topLeft = origin + QPointF(double(kView.width()) * step / kSteps, 0);
            // Rounding down starts at the tile that contains the view's edge, so partly visible
            // tiles are drawn too; the loops stop at the first tile that begins at or past the
            // opposite edge.
            for (int y = int(std::floor(topLeft.y() / kSize)); y * kSize < topLeft.y() + kView.height(); ++y)
                for (int x = int(std::floor(topLeft.x() / kSize)); x * kSize < topLeft.x() + kView.width(); ++x)
                    painter.drawImage(
                        QPoint(int(std::floor(x * kSize - topLeft.x())), int(std::floor(y * kSize - topLeft.y()))),
                        tiles.value(QPoint(x, y)));
        }
        benchmark::DoNotOptimize(canvas.constBits());
    }
}
BENCHMARK(BM_PlainTiles)->Unit(benchmark::kMillisecond)->MinTime(porlu::bench::minTime(0.5));

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so the variable is set
    // first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
