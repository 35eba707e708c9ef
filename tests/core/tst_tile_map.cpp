/*
 * Tests a slippy map widget from its projection maths up to its network behaviour, with a fake
 * HTTP server standing in for the tile host. The helpers register a plain coloured PNG under the
 * same z/x/y paths that the URL template makes the map ask for, so a request and its canned reply
 * meet by path. Tests of geometry and input give the map an empty template and cache directory and
 * need no server. The network tests hold, replace or break the replies, move the map, then compare
 * the requests the server recorded with the tiles the map reports. Each test builds its own
 * server, cache and map, so no state passes between them.
 */
#include "core/widgets/tile_map_widget.h"

#include "fake_marketplace_server.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace porlu::core;
using porlu::test::CannedReply;
using porlu::test::FakeMarketplaceServer;

// Lets a QVariant carry a GeoPosition, which tapAndDrag relies on when it reads the tapped
// signal's argument back from the spy. The macro specialises a Qt template, so it has to stand at
// global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(porlu::core::GeoPosition)

namespace {

const GeoPosition kTileMapTaipei{25.033, 121.5654};

// The buffer writes straight into the byte array, so the array holds the whole file once save
// returns. PNG is lossless, so the colour put in is exactly the colour that offline compares
// against a grabbed pixel.
QByteArray tilePng(QColor colour)
{
    QImage image(TileMapWidget::kTileSize, TileMapWidget::kTileSize, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

CannedReply tileReply(QColor colour = QColor(0xB5, 0xD0, 0xD0))
{
    CannedReply reply;
    reply.body = tilePng(colour);
    reply.contentType = "image/png";
    // Lets an HTTP cache reuse the tile for an hour without asking the server again;
    // startingTilesAndDiskCache expects no requests at all from its second map.
    reply.headers = {{"Cache-Control", "max-age=3600"}};
    return reply;
}

// Must spell the path just as tileTemplate does, since the server matches replies by path. Key
// {15, 3, 2} gives /tiles/15/3/2.png.
QByteArray tilePath(const MapTileKey &key)
{
    return "/tiles/" + QByteArray::number(key.z) + '/' + QByteArray::number(key.x) + '/' + QByteArray::number(key.y)
           + ".png";
}

// Every tile of a zoom level within a box of tile numbers answers with the reply.
void serveTiles(FakeMarketplaceServer &server, int z, int x0, int x1, int y0, int y1, const CannedReply &reply)
{
    // Both ends are included, so a box from 0 to 3 is four tiles wide.
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y)
            server.on("GET", tilePath({z, x, y}), reply);
}

// The tiles around Taipei at zoom 15, generously.
void serveTaipei(FakeMarketplaceServer &server, const CannedReply &reply = tileReply())
{
    const QPointF world = TileMapWidget::project(kTileMapTaipei, 15);
    // World pixels are never negative, so the cast rounds down to the tile that holds the point:
    // pixel 700 lies in tile 2.
    const int x = int(world.x() / 256);
    const int y = int(world.y() / 256);
    // Thirteen by thirteen tiles, reaching at least 1536 pixels from the centre on each side, far
    // more than the fixture's 512 by 384 view can show. Calling this again with another reply
    // changes what later requests for these tiles receive.
    serveTiles(server, 15, x - 6, x + 6, y - 6, y + 6, reply);
}

QString tileTemplate(const FakeMarketplaceServer &server)
{
    return server.baseUrl() + u"/tiles/{z}/{x}/{y}.png"_qs;
}

// An empty list counts as not loaded. std::all_of is true for an empty range, so without that
// check a wait on this function could end before the map shows a single tile.
bool allVisibleLoaded(const TileMapWidget &map)
{
    const auto tiles = map.visibleTiles();
    return !tiles.isEmpty()
           && std::all_of(tiles.begin(), tiles.end(), [&](const MapTileKey &key) { return map.hasTile(key); });
}

// A map with a size but no position yet. The size is set before any moveTo, because the tiles a
// view needs depend on it.
struct MapFixture {
    explicit MapFixture(QString urlTemplate, QString cacheDirectory, QSize size = {512, 384})
        : map(TileMapWidget::Options{std::move(urlTemplate), std::move(cacheDirectory)})
    {
        map.resize(size);
    }
    TileMapWidget map;
};

} // namespace

// QTest runs the private slots in the order they are declared, with initTestCase first. A slot
// ending in _data fills the table for the test of the same name, which then runs once per row.
class TileMapTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Registers the type at run time, before any signal spy has to record an argument of it.
    void initTestCase() { qRegisterMetaType<porlu::core::GeoPosition>(); }

    void roundTrips_data()
    {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<double>("zoom");
        QTest::newRow("Taipei at 3") << 25.033 << 121.5654 << 3.0;
        QTest::newRow("Bangkok at 10.5") << 13.7563 << 100.5018 << 10.5;
        QTest::newRow("south-west at 18") << -33.8688 << -151.2093 << 18.0;
        QTest::newRow("origin at 7.25") << 0.0 << 0.0 << 7.25;
    }
    void roundTrips()
    {
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(double, zoom);
        const GeoPosition back = TileMapWidget::unproject(TileMapWidget::project({latitude, longitude}, zoom), zoom);
        QVERIFY(std::abs(back.latitude - latitude) < 1e-9);
        QVERIFY(std::abs(back.longitude - longitude) < 1e-9);

        TileMapWidget map({QString(), QString()});
        map.resize(400, 300);
        // The centre is shifted so that the point tested is not simply the middle of the widget.
        // At zoom 18 a shift of 0.01 degrees of longitude is about 1864 pixels, so the conversions
        // must also agree far outside the 400 by 300 view.
        map.moveTo({latitude + 0.01, longitude - 0.01}, zoom);
        const QPointF pixel = map.pixelForCoordinate({latitude, longitude});
        const GeoPosition underPixel = map.coordinateAtPixel(pixel);
        QVERIFY(std::abs(underPixel.latitude - latitude) < 1e-7);
        QVERIFY(std::abs(underPixel.longitude - longitude) < 1e-7);
        // The centre sits in the middle of the widget.
        const QPointF middle = map.pixelForCoordinate(map.center());
        QVERIFY(std::abs(middle.x() - 200) < 1e-6 && std::abs(middle.y() - 150) < 1e-6);
    }

    void polesAndDateLine_data()
    {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<double>("expectedLatitude");
        QTest::addColumn<double>("expectedLongitude");
        QTest::newRow("north pole") << 89.9 << 10.0 << TileMapWidget::kMaxLatitude << 10.0;
        QTest::newRow("south pole") << -90.0 << 10.0 << -TileMapWidget::kMaxLatitude << 10.0;
        QTest::newRow("east of the date line") << 10.0 << 190.0 << 10.0 << -170.0;
        // A wrap of more than one half turn: -540 + 360 = -180. The date line itself is expected
        // as -180, not 180.
        QTest::newRow("west of the date line") << 10.0 << -540.0 << 10.0 << 180.0 - 360.0;
    }
    void polesAndDateLine()
    {
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(double, expectedLatitude);
        QFETCH(double, expectedLongitude);
        TileMapWidget map({QString(), QString()});
        map.resize(300, 300);
        map.moveTo({latitude, longitude}, 5);
        QVERIFY(std::abs(map.center().latitude - expectedLatitude) < 1e-9);
        QVERIFY(std::abs(map.center().longitude - expectedLongitude) < 1e-9);
        // The world stays a square of 256 × 2^zoom pixels.
        QVERIFY(TileMapWidget::project({90, 0}, 5).y() >= 0);
        // At zoom 5 the world is 32 tiles high, so its lower edge is at 256 × 32 = 8192.
        QVERIFY(TileMapWidget::project({-90, 0}, 5).y() <= 256 * 32);
    }

    void templates_data()
    {
        QTest::addColumn<QString>("urlTemplate");
        QTest::addColumn<bool>("usable");
        QTest::newRow("public") << u"https://tile.openstreetmap.org/{z}/{x}/{y}.png"_qs << true;
        QTest::newRow("loopback") << u"http://127.0.0.1:8080/t/{z}/{x}/{y}"_qs << true;
        QTest::newRow("empty") << QString() << false;
        // All three placeholders are required, and the rows below add that the scheme must be a
        // web one and the host must not be empty.
        QTest::newRow("no y") << u"https://tiles.example/{z}/{x}.png"_qs << false;
        QTest::newRow("file") << u"file:///tmp/{z}/{x}/{y}.png"_qs << false;
        QTest::newRow("no host") << u"http:///{z}/{x}/{y}.png"_qs << false;
    }
    void templates()
    {
        QFETCH(QString, urlTemplate);
        QFETCH(bool, usable);
        QCOMPARE(TileMapWidget::isUsableTemplate(urlTemplate), usable);
        // The key is given as zoom, x, y. {z} occurs twice here, so this also checks that a
        // repeated placeholder is replaced in both places.
        QCOMPARE(TileMapWidget::tileUrl(u"https://t.example/{z}/{x}/{y}.png?k={z}"_qs, {12, 3425, 1750}),
                 u"https://t.example/12/3425/1750.png?k=12"_qs);
    }

    // The starting camera asks for exactly the tiles it shows, two at a time, with the program's User-Agent;
    // a second map over the same disk cache shows them without a request.
    void startingTilesAndDiskCache()
    {
        FakeMarketplaceServer server;
        CannedReply held = tileReply();
        // A held reply keeps its request open until releaseHeldReplies, which freezes the map in
        // the middle of loading so its queue can be examined.
        held.held = true;
        serveTaipei(server, held);
        QTemporaryDir cache;
        QList<MapTileKey> wanted;
        {
            MapFixture f(tileTemplate(server), cache.path());
            f.map.moveTo(kTileMapTaipei, 15);
            wanted = f.map.visibleTiles();
            // A 512 pixel width touches three columns unless it lines up with tile edges, and 384
            // pixels touch at least two rows, so six is the least to expect.
            QVERIFY(wanted.size() >= 6);
            QVERIFY(server.waitForHeldReplies(2));
            // Nothing more is asked while both requests wait.
            QTest::qWait(200);
            QCOMPARE(server.requests().size(), 2);
            QCOMPARE(f.map.requestsInFlight(), 2);
            // The tiles nearest the centre go first.
            const QList<MapTileKey> inFlight = f.map.tilesInFlight();
            // visibleTiles lists the tiles nearest the centre first. The comparison uses sets
            // because the order among the two running requests does not matter.
            QCOMPARE(QSet<MapTileKey>(inFlight.begin(), inFlight.end()),
                     QSet<MapTileKey>({wanted.at(0), wanted.at(1)}));
            // Has to come before the release: when the first two replies finish the map asks for
            // further tiles, and those must get replies that are not held.
            serveTaipei(server);
            server.releaseHeldReplies();
            QTRY_VERIFY(allVisibleLoaded(f.map));
            // The first map is destroyed at the end of this block, before a second one opens the
            // same cache directory; wanted is declared outside so that it survives.
            QVERIFY(!f.map.tilesUnavailable());
            QCOMPARE(f.map.requestsInFlight(), 0);
        }
        QSet<QByteArray> paths;
        for (const auto &request : server.requests()) {
            QCOMPARE(request.header("User-Agent"), QByteArray(TileMapWidget::kUserAgent));
            paths.insert(request.path);
        }
        QSet<QByteArray> expected;
        for (const MapTileKey &key : wanted)
            expected.insert(tilePath(key));
        QCOMPARE(paths, expected);
        // The sets above hide duplicates. Equal counts as well prove that no tile was requested
        // twice.
        QCOMPARE(server.requests().size(), wanted.size());

        server.clearRequests();
        MapFixture again(tileTemplate(server), cache.path());
        again.map.moveTo(kTileMapTaipei, 15);
        QTRY_VERIFY(allVisibleLoaded(again.map));
        QCOMPARE(server.requests().size(), 0);
    }

    void tilesScrolledAwayAborted()
    {
        FakeMarketplaceServer server;
        CannedReply held = tileReply();
        held.held = true;
        serveTaipei(server, held);
        // The destination needs replies too. World pixel (512, 512) is the corner where tiles 1
        // and 2 meet, and a 512 by 384 view around it spans x 256 to 768 and y 320 to 704, inside
        // tiles 0 to 3.
        serveTiles(server, 15, 0, 3, 0, 3, held);
        // Declared before the map, so it is destroyed after it and the directory outlasts the
        // map's use of it.
        QTemporaryDir cache;
        MapFixture f(tileTemplate(server), cache.path());
        f.map.moveTo(kTileMapTaipei, 15);
        QVERIFY(server.waitForHeldReplies(2));
        const QList<MapTileKey> before = f.map.tilesInFlight();
        f.map.moveTo(TileMapWidget::unproject({512, 512}, 15), 15);
        // Checked without waiting: moveTo itself drops the two outdated requests and starts two
        // new ones, so the limit of two still holds.
        QCOMPARE(f.map.abortedRequests(), 2);
        QCOMPARE(f.map.requestsInFlight(), 2);
        for (const MapTileKey &key : f.map.tilesInFlight())
            QVERIFY(!before.contains(key));
        const QList<MapTileKey> now = f.map.visibleTiles();
        for (const MapTileKey &key : f.map.tilesInFlight())
            QVERIFY(now.contains(key));
        server.releaseHeldReplies();
    }

    void zoomLimits_data()
    {
        QTest::addColumn<double>("asked");
        QTest::addColumn<double>("expected");
        QTest::newRow("below") << 1.0 << 3.0;
        QTest::newRow("inside") << 12.5 << 12.5;
        QTest::newRow("above") << 21.0 << 18.0;
        // A zoom that is not a number leaves the current one in place, which is the 10 set by the
        // first moveTo.
        QTest::newRow("not a number") << std::nan("") << 10.0;
    }
    void zoomLimits()
    {
        QFETCH(double, asked);
        QFETCH(double, expected);
        TileMapWidget map({QString(), QString()});
        map.resize(300, 300);
        map.moveTo(kTileMapTaipei, 10);
        map.moveTo(kTileMapTaipei, asked);
        QCOMPARE(map.zoom(), expected);
        // Wheel zoom keeps to the limits, and keeps the point under the cursor in place.
        const QPointF cursor(60, 80);
        const GeoPosition under = map.coordinateAtPixel(cursor);
        // A delta of 120 is one notch of a common wheel. From the lowest row, zoom 3, forty
        // notches must climb 15 levels, so a notch has to be worth at least 0.375 of a level; a
        // smaller step would fail here.
        for (int i = 0; i < 40; ++i) {
            QWheelEvent wheel(cursor, map.mapToGlobal(cursor), {}, {0, 120}, Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(&map, &wheel);
        }
        QCOMPARE(map.zoom(), 18.0);
        const GeoPosition stillUnder = map.coordinateAtPixel(cursor);
        QVERIFY(std::abs(stillUnder.latitude - under.latitude) < 1e-6);
        QVERIFY(std::abs(stillUnder.longitude - under.longitude) < 1e-6);
    }

    void tapAndDrag()
    {
        TileMapWidget map({QString(), QString()});
        map.resize(400, 300);
        map.moveTo(kTileMapTaipei, 14);
        map.show();
        QVERIFY(QTest::qWaitForWindowExposed(&map));
        QSignalSpy taps(&map, &TileMapWidget::tapped);
        const QPoint at(120, 200);
        const GeoPosition expected = map.coordinateAtPixel(at);
        QTest::mouseClick(&map, Qt::LeftButton, {}, at);
        QCOMPARE(taps.size(), 1);
        const auto tapped = taps.at(0).at(0).value<GeoPosition>();
        QCOMPARE(tapped.latitude, expected.latitude);
        QCOMPARE(tapped.longitude, expected.longitude);

        // A drag pans the map by the distance moved and is no tap.
        const QPointF before = TileMapWidget::project(map.center(), map.zoom());
        QTest::mousePress(&map, Qt::LeftButton, {}, QPoint(200, 150));
        QTest::mouseMove(&map, QPoint(230, 150));
        QTest::mouseMove(&map, QPoint(260, 170));
        QTest::mouseRelease(&map, Qt::LeftButton, {}, QPoint(260, 170));
        QCOMPARE(taps.size(), 1);
        const QPointF after = TileMapWidget::project(map.center(), map.zoom());
        // The map follows the pointer, so its centre moves the opposite way: going from (200, 150)
        // to (260, 170) takes 60 off the centre's x and 20 off its y, summed over both moves.
        QVERIFY(std::abs((before.x() - after.x()) - 60) < 1e-6);
        QVERIFY(std::abs((before.y() - after.y()) - 20) < 1e-6);

        // A double click zooms in by one level.
        QTest::mouseDClick(&map, Qt::LeftButton, {}, QPoint(200, 150));
        QCOMPARE(map.zoom(), 15.0);
    }

    void markersAndPolylines()
    {
        TileMapWidget map({QString(), QString()});
        map.resize(400, 300);
        map.moveTo(kTileMapTaipei, 16);
        QPixmap pin(20, 30);
        pin.fill(Qt::red);
        const GeoPosition shop{25.035, 121.567};
        // The anchor is a fraction of the pixmap: (0.5, 1.0) of 20 by 30 pixels is (10, 30), so
        // the middle of the pin's bottom edge touches the shop.
        map.setMarkers({{shop, pin, {0.5, 1.0}, u"Shop"_qs}});
        const QPointF at = map.pixelForCoordinate(shop);
        QCOMPARE(map.markerRect(0), QRectF(at.x() - 10, at.y() - 30, 20, 30));
        // An index past the last marker gives an empty rectangle.
        QCOMPARE(map.markerRect(1), QRectF());

        // At zoom 16 this point lies roughly 50 pixels beyond the left edge of the widget, so the
        // line must be drawn even though one end is out of view. Its middle is still well inside.
        const GeoPosition rider{25.030, 121.560};
        map.setPolylines({{{rider, shop}, QPen(QColor(0x00, 0x00, 0xFF), 6)}});
        map.setBackgroundColor(QColor(0x20, 0x20, 0x20));
        const QImage image = map.grab().toImage();
        // The line's middle is drawn in its colour; the background shows elsewhere.
        const QPointF middle = (map.pixelForCoordinate(rider) + at) / 2;
        QCOMPARE(image.pixelColor(middle.toPoint()), QColor(0x00, 0x00, 0xFF));
        // Fifteen pixels above the anchor is the centre of the 30 pixel high pin.
        QCOMPARE(image.pixelColor(at.toPoint() - QPoint(0, 15)), QColor(Qt::red));
    }

    void badTemplateSendsNothing()
    {
        FakeMarketplaceServer server;
        serveTaipei(server);
        QTemporaryDir cache;
        // The address and path are ones the server would answer, so the scheme is what rules this
        // template out.
        MapFixture f(u"ftp://127.0.0.1:"_qs + QString::number(server.port()) + u"/tiles/{z}/{x}/{y}.png"_qs,
                     cache.path());
        f.map.moveTo(kTileMapTaipei, 15);
        f.map.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.map));
        QTest::qWait(200);
        QCOMPARE(server.requests().size(), 0);
        QVERIFY(f.map.tilesUnavailable());
        // Picking a point does not depend on tiles, so a tap must still be reported.
        QSignalSpy taps(&f.map, &TileMapWidget::tapped);
        QTest::mouseClick(&f.map, Qt::LeftButton, {}, QPoint(50, 50));
        QCOMPARE(taps.size(), 1);
    }

    // Without tiles the map says so and still lets the user pick; the next change of view after the server is
    // back loads tiles and the notice goes.
    void offline_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("server stopped") << u"stopped"_qs;
        QTest::newRow("503") << u"503"_qs;
        QTest::newRow("not an image") << u"text"_qs;
    }
    void offline()
    {
        QFETCH(QString, failure);
        FakeMarketplaceServer server;
        CannedReply bad;
        if (failure == u"503") {
            bad.status = 503;
            bad.body = "busy";
            bad.contentType = "text/plain";
        } else {
            bad.body = "<html>not a tile</html>";
            // The body is HTML under an image type, so the header gives no hint and the failure
            // shows when the bytes are decoded. The stopped row also comes through here, but its
            // reply is not sent while the server is down.
            bad.contentType = "image/png";
        }
        serveTaipei(server, bad);
        if (failure == u"stopped")
            server.stopListening();
        QTemporaryDir cache;
        MapFixture f(tileTemplate(server), cache.path());
        QSignalSpy changes(&f.map, &TileMapWidget::tilesUnavailableChanged);
        f.map.moveTo(kTileMapTaipei, 15);
        f.map.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.map));
        QTRY_VERIFY(f.map.tilesUnavailable());
        // A failed tile is not asked for again until the view changes.
        const auto asked = server.requests().size();
        QTest::qWait(200);
        QCOMPARE(server.requests().size(), asked);
        QSignalSpy taps(&f.map, &TileMapWidget::tapped);
        QTest::mouseClick(&f.map, Qt::LeftButton, {}, QPoint(300, 100));
        QCOMPARE(taps.size(), 1);
        const QImage offlineImage = f.map.grab().toImage();

        if (failure == u"stopped")
            QVERIFY(server.listen());
        serveTaipei(server);
        // A shift of under three pixels at zoom 15. It shows nearly the same tiles, yet counts as
        // a change of view and so makes the map try the failed ones again.
        f.map.moveTo({kTileMapTaipei.latitude + 0.0001, kTileMapTaipei.longitude}, 15);
        QTRY_VERIFY(!f.map.tilesUnavailable());
        // One change when the tiles became unavailable and one when they returned; repeated
        // failures in between must not signal again.
        QCOMPARE(changes.size(), 2);
        QTRY_VERIFY(allVisibleLoaded(f.map));
        const QImage onlineImage = f.map.grab().toImage();
        // (256, 192) is the middle of the 512 by 384 view, where the served tile colour must
        // appear unaltered.
        QCOMPARE(onlineImage.pixelColor(256, 192), QColor(0xB5, 0xD0, 0xD0));
        QVERIFY(offlineImage.pixelColor(256, 192) != QColor(0xB5, 0xD0, 0xD0));
        // One row is enough for the pictures, which land in a rendered folder beside the test
        // program. mkpath also succeeds when the folder is already there.
        if (failure == u"stopped") {
            const QString directory = QCoreApplication::applicationDirPath() + u"/rendered"_qs;
            QDir().mkpath(directory);
            QVERIFY(offlineImage.save(directory + u"/tile_map_offline.png"_qs));
            QVERIFY(onlineImage.save(directory + u"/tile_map_tiles.png"_qs));
        }
    }
};

// Supplies main with the application object that widgets need. The moc include has to follow the
// class, because Q_OBJECT is used in a source file here.
QTEST_MAIN(TileMapTest)
#include "tst_tile_map.moc"
