#pragma once

#include "features/rider/domain/delivery_status_copy.h"

#include "core/services/location_service.h"

#include <QColor>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QToolButton;

namespace porlu::core {
struct AppColorScheme;
class TileMapWidget;
} // namespace porlu::core

namespace porlu::features::rider {

struct SimpleDeliveryMapParams {
    std::optional<QString> pickupLocation;   // "latitude, longitude"
    std::optional<QString> deliveryLocation; // "latitude, longitude"
    DeliveryStatus deliveryStatus;
    std::optional<core::GeoPosition> currentLocation;
    std::function<void()> onRefreshLocation;
    std::function<void()> onShowLocationInfo;
};

// The rider's position and the place the rider heads for next (the pickup before the parcel is collected,
// the door after), joined by a straight line on the tile map, with buttons to refresh the position and to
// show its details. Without either position it explains what is missing instead.
class SimpleDeliveryMap : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kHeight = 300;
    static constexpr int kRadius = 12;
    static constexpr double kMinZoom = 3;
    static constexpr double kMaxZoom = 18;
    static constexpr int kMarkerSize = 50;

    enum class Missing {
        nothing,
        both,
        current,
        target
    };

    SimpleDeliveryMap(SimpleDeliveryMapParams params, QString tileUrlTemplate, QString tileCacheDirectory,
                      QWidget *parent = nullptr);

    // After a position refresh: the map is drawn anew around the new position.
    void setCurrentLocation(std::optional<core::GeoPosition> position);

    // The delivery point once the parcel is on its way or delivered, else the pickup point.
    static std::optional<QString> getTargetAddress(const std::optional<QString> &pickup,
                                                   const std::optional<QString> &delivery, DeliveryStatus status);
    // The first "number, number" pair of the text within the bounds (included); none otherwise.
    static std::optional<core::GeoPosition> parseLatLng(const std::optional<QString> &text);
    static core::GeoPosition calculateMapCenter(const core::GeoPosition &a, const core::GeoPosition &b);
    // Vincenty's inverse formula on the WGS-84 ellipsoid, in kilometres.
    static double vincentyDistanceKm(const core::GeoPosition &a, const core::GeoPosition &b);
    static int calculateMapZoom(const core::GeoPosition &a, const core::GeoPosition &b);
    // The distance's zoom, lowered until both points stand inside a view of that size with `margin` around
    // them; within the map's zoom limits. An empty view keeps the distance's zoom.
    static double fittedZoom(const core::GeoPosition &a, const core::GeoPosition &b, QSize view, int margin);
    // The marker's own half size and a little more: how far from the view's edge a fitted point stands.
    static constexpr int kFitMargin = 36;
    static QColor getTargetColor(const core::AppColorScheme &scheme, DeliveryStatus status);
    static QString getTargetIcon(DeliveryStatus status);
    static QColor markerForegroundColor(const core::AppColorScheme &scheme, const QColor &colour);
    static Missing missingOf(const std::optional<core::GeoPosition> &current,
                             const std::optional<core::GeoPosition> &target);

    const std::optional<core::GeoPosition> &target() const { return m_target; }
    const std::optional<core::GeoPosition> &currentLocation() const { return m_params.currentLocation; }
    bool canDrawMap() const { return m_params.currentLocation && m_target; }
    Missing missing() const { return missingOf(m_params.currentLocation, m_target); }
    // Null while the explanation shows.
    core::TileMapWidget *map() const { return m_map; }
    QToolButton *refreshButton() const { return m_refreshButton; }
    QToolButton *infoButton() const { return m_infoButton; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void parseTargetLocation();
    void rebuild();
    QWidget *buildMapView();
    QWidget *buildExplanation();
    void placeFloatingButtons();
    QPixmap buildMarker(const QColor &colour, const QString &icon) const;

    SimpleDeliveryMapParams m_params;
    QString m_tileUrlTemplate;
    QString m_tileCacheDirectory;
    std::optional<core::GeoPosition> m_target;
    QWidget *m_body = nullptr;
    core::TileMapWidget *m_map = nullptr;
    // The map follows its size with a fitted view until the rider moves or zooms it.
    bool m_autoFit = true;
    QToolButton *m_refreshButton = nullptr;
    QToolButton *m_infoButton = nullptr;
};

} // namespace porlu::features::rider
