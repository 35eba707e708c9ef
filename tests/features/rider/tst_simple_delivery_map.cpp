// The rider's route map on its own: which point is the target in each status, the position parser (text
// around the pair, other separators, the bounds), the zoom by distance, the three explanations when a
// position is missing, and the markers, line and buttons when both are there.
#include "features/rider/presentation/widgets/simple_delivery_map.h"

#include "core/theme/app_theme.h"
#include "core/ui_kit/kit_theme.h"
#include "core/widgets/tile_map_widget.h"
#include "localizations_scope.h"

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace porlu::features::rider;
using porlu::core::GeoPosition;
using Status = porlu::api::DeliveryDetailStatusEnum;
using Missing = SimpleDeliveryMap::Missing;

#include "order_metatypes.h"
// Lets addColumn() and QFETCH carry these types through the data tables. The macro has to stand
// outside any namespace.
Q_DECLARE_METATYPE(std::optional<GeoPosition>)
Q_DECLARE_METATYPE(GeoPosition)

namespace {

// The two places differ in latitude, 25.0408 and 25.0375, so that one number tells which of them
// became the target.
const QString kPickup = u"25.0408, 121.5437"_qs;
const QString kDoor = u"25.0375, 121.568"_qs;

} // namespace

// The maps share one temporary cache directory, which is removed together with the test object.
class SimpleDeliveryMapTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_cache;

    // The counters are caught by pointer and so must outlive the map; a test that does not click
    // leaves them null. Pickup and door are optional texts, not positions, so the parser takes
    // part in each map built here.
    std::unique_ptr<SimpleDeliveryMap> makeMap(std::optional<QString> pickup, std::optional<QString> door,
                                               DeliveryStatus status, std::optional<GeoPosition> current,
                                               int *refreshes = nullptr, int *infos = nullptr)
    {
        auto map = std::make_unique<SimpleDeliveryMap>(
            SimpleDeliveryMapParams{
                .pickupLocation = std::move(pickup),
                .deliveryLocation = std::move(door),
                .deliveryStatus = status,
                .currentLocation = current,
                .onRefreshLocation =
                    [refreshes] {
                        if (refreshes)
                            ++*refreshes;
                    },
                .onShowLocationInfo =
                    [infos] {
                        if (infos)
                            ++*infos;
                    },
            },
            // No tile host: the map draws its grid, the layers and buttons all the same.
            QString(), m_cache.path());
        map->resize(640, SimpleDeliveryMap::kHeight);
        map->show();
        return map;
    }

private Q_SLOTS:
    // The titles and tooltips below are compared as English text, so the locale is fixed before
    // any map is made.
    void initTestCase() { porlu::l10n::LocalizationsScope::instance().setLocale(u"en"_qs); }

    // Only DELIVERING and DELIVERED lead to the door. The other rows, including a status the
    // client does not know and none at all, fall back to the pickup.
    void targetByStatus_data()
    {
        QTest::addColumn<DeliveryStatus>("status");
        QTest::addColumn<bool>("door");
        QTest::newRow("pending") << DeliveryStatus(Status::PENDING) << false;
        QTest::newRow("picking up") << DeliveryStatus(Status::PICKING_UP) << false;
        QTest::newRow("delivering") << DeliveryStatus(Status::DELIVERING) << true;
        QTest::newRow("delivered") << DeliveryStatus(Status::DELIVERED) << true;
        QTest::newRow("cancelled") << DeliveryStatus(Status::CANCELLED) << false;
        QTest::newRow("unknown") << DeliveryStatus(Status::unknown_default_open_api) << false;
        QTest::newRow("none") << DeliveryStatus() << false;
    }
    void targetByStatus()
    {
        QFETCH(DeliveryStatus, status);
        QFETCH(bool, door);
        QCOMPARE(SimpleDeliveryMap::getTargetAddress(kPickup, kDoor, status), std::optional(door ? kDoor : kPickup));
    }

    // A pair needs a comma, with or without a blank after it, and the limits of 90 and 180 degrees
    // belong to the valid range. Where nothing is found the two zeros only fill the columns and
    // are not compared.
    void parser_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("found");
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::newRow("plain") << "25.0408, 121.5437" << true << 25.0408 << 121.5437;
        QTest::newRow("no blank") << "-33.9,18.42" << true << -33.9 << 18.42;
        QTest::newRow("text around") << "Position 22.3193, 114.1694 (lobby)" << true << 22.3193 << 114.1694;
        QTest::newRow("whole numbers") << "25,121" << true << 25.0 << 121.0;
        QTest::newRow("bounds included") << "90, -180" << true << 90.0 << -180.0;
        // 95 would do as a longitude, so this row shows that each number is held against its own
        // limit.
        QTest::newRow("latitude above 90") << "95.0, 10.0" << false << 0.0 << 0.0;
        QTest::newRow("longitude beyond 180") << "10.0, 180.5" << false << 0.0 << 0.0;
        QTest::newRow("a semicolon") << "25.0408; 121.5437" << false << 0.0 << 0.0;
        QTest::newRow("a blank only") << "25.0408 121.5437" << false << 0.0 << 0.0;
        QTest::newRow("N/A") << "N/A" << false << 0.0 << 0.0;
        QTest::newRow("empty") << "" << false << 0.0 << 0.0;
    }
    void parser()
    {
        QFETCH(QString, text);
        QFETCH(bool, found);
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        const std::optional<GeoPosition> parsed = SimpleDeliveryMap::parseLatLng(text);
        QCOMPARE(parsed.has_value(), found);
        if (parsed) {
            QCOMPARE(parsed->latitude, latitude);
            QCOMPARE(parsed->longitude, longitude);
        }
        // A missing text is not the same as an empty one and does not fit the QString column, so
        // it is tried here.
        QVERIFY(!SimpleDeliveryMap::parseLatLng(std::nullopt));
    }

    // Both points lie on the equator, where one degree is about 111.32 km: 0.05 degrees give 5.566
    // km and 20 degrees give 2226.4 km. The greater the distance, the smaller the zoom.
    void zoomByDistance_data()
    {
        QTest::addColumn<double>("longitude");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<double>("km");
        QTest::newRow("5.6 km") << 0.05 << 13 << 5.566;
        QTest::newRow("56 km") << 0.5 << 11 << 55.66;
        QTest::newRow("557 km") << 5.0 << 8 << 556.6;
        QTest::newRow("2226 km") << 20.0 << 5 << 2226.4;
    }
    void zoomByDistance()
    {
        QFETCH(double, longitude);
        QFETCH(int, zoom);
        QFETCH(double, km);
        const GeoPosition origin{0, 0};
        const GeoPosition target{0, longitude};
        QCOMPARE(SimpleDeliveryMap::calculateMapZoom(origin, target), zoom);
        // Along the equator of WGS-84.
        QVERIFY2(std::abs(SimpleDeliveryMap::vincentyDistanceKm(origin, target) - km) < 0.05,
                 qPrintable(QString::number(SimpleDeliveryMap::vincentyDistanceKm(origin, target))));
        // The origin is at 0, so the middle is simply half the longitude: 10 for the row with 20
        // degrees.
        const GeoPosition centre = SimpleDeliveryMap::calculateMapCenter(origin, target);
        QCOMPARE(centre.longitude, longitude / 2);
        // Vincenty's formula divides by the sine of the angle between the points, which is 0 for
        // equal points. A result that is not a number would fail this comparison.
        QCOMPARE(SimpleDeliveryMap::vincentyDistanceKm(target, target), 0.0);
    }

    // The enum travels as an int and is cast on both sides. "N/A" is a text the parser refuses, so
    // a target can be missing although its address is filled in.
    void explanations_data()
    {
        QTest::addColumn<std::optional<GeoPosition>>("current");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("missing");
        QTest::addColumn<QString>("title");
        QTest::newRow("both") << std::optional<GeoPosition>() << "N/A" << int(Missing::both)
                              << "Missing location information";
        QTest::newRow("current") << std::optional<GeoPosition>() << kPickup << int(Missing::current)
                                 << "Missing current location";
        QTest::newRow("target") << std::optional(GeoPosition{25.03, 121.56}) << "N/A" << int(Missing::target)
                                << "Missing target location";
    }
    void explanations()
    {
        QFETCH(std::optional<GeoPosition>, current);
        QFETCH(QString, target);
        QFETCH(int, missing);
        QFETCH(QString, title);
        // The status makes the pickup the target, so the row's text goes there. The door is a
        // valid position all the same, which shows that it does not step in for an unreadable
        // pickup.
        auto map = makeMap(target, kDoor, Status(Status::PICKING_UP), current);
        QCOMPARE(int(map->missing()), missing);
        QVERIFY(!map->canDrawMap());
        // Without both positions there is no tile widget at all, so callers of map() have to
        // expect null.
        QVERIFY(!map->map());
        QCOMPARE(map->findChild<QLabel *>(u"deliveryMapExplanationTitle"_qs)->text(), title);
        QCOMPARE(map->findChild<QLabel *>(u"deliveryMapSupportedFormat"_qs)->text(),
                 u"Supported format: 25.0520, 121.5250"_qs);
        QCOMPARE(map->height(), SimpleDeliveryMap::kHeight);
    }

    void markersByStatus_data()
    {
        QTest::addColumn<DeliveryStatus>("status");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<int>("role"); // 0 error, 1 primary, 2 on-surface variant, 3 tertiary
        QTest::newRow("picking up") << DeliveryStatus(Status::PICKING_UP) << "location_on" << 0;
        QTest::newRow("delivering") << DeliveryStatus(Status::DELIVERING) << "home" << 1;
        QTest::newRow("delivered") << DeliveryStatus(Status::DELIVERED) << "check_circle" << 2;
        QTest::newRow("cancelled") << DeliveryStatus(Status::CANCELLED) << "flag" << 3;
    }
    void markersByStatus()
    {
        QFETCH(DeliveryStatus, status);
        QFETCH(QString, icon);
        QFETCH(int, role);
        // Declared before the map, so they are destroyed after it and the callbacks never point at
        // dead counters.
        int refreshes = 0;
        int infos = 0;
        auto map = makeMap(kPickup, kDoor, status, GeoPosition{25.0339, 121.5645}, &refreshes, &infos);
        const porlu::core::AppColorScheme &scheme = porlu::core::kitScheme(map.get());
        // The role column is the index into this list. A scheme without a valid tertiary colour
        // uses the secondary one, and getTargetColor() has to make the same choice for the
        // cancelled row.
        const QColor expected = QList<QColor>{scheme.error, scheme.primary, scheme.onSurfaceVariant,
                                              scheme.tertiary.isValid() ? scheme.tertiary : scheme.secondary}[role];
        QCOMPARE(SimpleDeliveryMap::getTargetIcon(status), icon);
        QCOMPARE(SimpleDeliveryMap::getTargetColor(scheme, status), expected);
        QVERIFY(map->canDrawMap());
        porlu::core::TileMapWidget *tiles = map->map();
        QVERIFY(tiles);
        QCOMPARE(tiles->minZoom(), 3.0);
        QCOMPARE(tiles->maxZoom(), 18.0);
        // The rider is about 2.2 km from the pickup and 0.5 km from the door, so the map opens at
        // 13 whichever of them is the target.
        QCOMPARE(tiles->zoom(), 13.0);
        const QList<porlu::core::MapMarker> markers = tiles->markers();
        QCOMPARE(markers.size(), qsizetype(2));
        // The order is fixed: the rider first, the target second. The checks on index 1 rely on
        // it.
        QCOMPARE(markers[0].toolTip, u"Current Location"_qs);
        QCOMPARE(markers[1].toolTip, u"Target location"_qs);
        const GeoPosition target = *map->target();
        QCOMPARE(markers[1].position.latitude, target.latitude);
        // Reading the value is allowed because each row of this table has a status; a row without
        // one would need a check first.
        const bool toDoor = status->value() == Status::DELIVERING || status->value() == Status::DELIVERED;
        QCOMPARE(target.latitude, toDoor ? 25.0375 : 25.0408);
        // The route: from the rider to the target, in the target's colour at 80 %.
        const QList<porlu::core::MapPolyline> lines = tiles->polylines();
        QCOMPARE(lines.size(), qsizetype(1));
        QCOMPARE(lines[0].points.size(), qsizetype(2));
        // rgb() leaves the transparency out, so the colour and its 80 % are compared separately.
        QCOMPARE(lines[0].pen.color().rgb(), expected.rgb());
        // alphaF() returns a float in Qt 6 and QCOMPARE wants the same type on both sides, hence
        // 0.8f.
        QCOMPARE(lines[0].pen.color().alphaF(), 0.8f);
        QCOMPARE(lines[0].pen.widthF(), 4.0);
        QTest::mouseClick(map->refreshButton(), Qt::LeftButton);
        QTest::mouseClick(map->infoButton(), Qt::LeftButton);
        QCOMPARE(refreshes, 1);
        QCOMPARE(infos, 1);
        // Top right, the second below the first.
        QVERIFY(map->refreshButton()->geometry().right() < tiles->width());
        // Allows some margin without fixing the exact place: on a 640 wide map the button's right
        // edge has to lie between 581 and 639.
        QVERIFY(map->refreshButton()->geometry().right() > tiles->width() - 60);
        QVERIFY(map->infoButton()->y() > map->refreshButton()->geometry().bottom());
    }

    // The map opens fitted to its two markers: both stand inside it, however far apart, at the distance's zoom
    // when that already fits.
    void theMapOpensFittedToItsMarkers_data()
    {
        QTest::addColumn<GeoPosition>("current");
        QTest::addColumn<double>("highest"); // the zoom it may open at, at most
        QTest::newRow("across the city: the distance's zoom") << GeoPosition{25.0339, 121.5645} << 13.0;
        // With 256-pixel tiles the world is 65536 pixels wide at zoom 8, so five degrees take 910
        // pixels and do not fit into 640. At zoom 7 they take 455.
        QTest::newRow("500 km away: lower than the distance's 8") << GeoPosition{25.0408, 126.5437} << 7.0;
        // At zoom 3 the world is 2048 pixels wide, and even the short way round, 116 degrees,
        // takes 660 of them. The 640 wide map cannot hold both markers, so this row skips the
        // check that they are inside.
        QTest::newRow("across the ocean: the smallest zoom") << GeoPosition{37.77, -122.42} << 3.0;
    }

    void theMapOpensFittedToItsMarkers()
    {
        QFETCH(GeoPosition, current);
        QFETCH(double, highest);
        auto map = makeMap(kPickup, kDoor, Status(Status::PICKING_UP), current);
        QVERIFY(QTest::qWaitForWindowExposed(map.get()));
        porlu::core::TileMapWidget *tiles = map->map();
        QVERIFY(tiles);
        // The fit depends on the real size of the tile widget, which is settled only once the
        // window is shown, so the zoom is polled. The limit after it keeps the test from resting
        // on fittedZoom() alone.
        QTRY_COMPARE(tiles->zoom(), SimpleDeliveryMap::fittedZoom(current, *map->target(), tiles->size(),
                                                                  SimpleDeliveryMap::kFitMargin));
        QVERIFY2(tiles->zoom() <= highest, qPrintable(QString::number(tiles->zoom())));
        QCOMPARE(tiles->markers().size(), qsizetype(2));
        // Both markers inside, unless the smallest zoom cannot hold them.
        if (highest > tiles->minZoom()) {
            for (int i = 0; i < 2; ++i)
                QVERIFY2(tiles->rect().contains(tiles->markerRect(i).center().toPoint()),
                         qPrintable(QString::number(i)));
        }
        // An empty size gives nothing to fit into, so the zoom by distance is returned. It is an
        // int and is converted, as QCOMPARE needs equal types.
        QCOMPARE(SimpleDeliveryMap::fittedZoom(current, *map->target(), QSize(), SimpleDeliveryMap::kFitMargin),
                 double(SimpleDeliveryMap::calculateMapZoom(current, *map->target())));
    }

    // Goes from no position to one and back. map() is asked again after each change, because the
    // tile widget comes and goes with the position and an earlier pointer may be dead.
    void aNewPositionRedrawsTheMap()
    {
        auto map = makeMap(kPickup, kDoor, Status(Status::PICKING_UP), std::nullopt);
        QCOMPARE(map->missing(), Missing::current);
        map->setCurrentLocation(GeoPosition{25.0339, 121.5645});
        QVERIFY(map->map());
        QCOMPARE(map->map()->markers().first().position.latitude, 25.0339);
        map->setCurrentLocation(std::nullopt);
        QVERIFY(!map->map());
    }
};

QTEST_MAIN(SimpleDeliveryMapTest)
#include "tst_simple_delivery_map.moc"
