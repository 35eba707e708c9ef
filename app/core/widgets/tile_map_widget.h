#pragma once

#include "core/services/location_service.h"

#include <QCache>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPen>
#include <QPixmap>
#include <QPointF>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <memory>

class QNetworkAccessManager;
class QNetworkDiskCache;
class QNetworkReply;

namespace porlu::core {

// One tile of the Web Mercator tile pyramid; x is already wrapped into 0..2^z-1.
struct MapTileKey {
    int z = 0;
    int x = 0;
    int y = 0;
    friend bool operator==(const MapTileKey &, const MapTileKey &) = default;
};
inline size_t qHash(const MapTileKey &key, size_t seed = 0)
{
    return ::qHash((quint64(key.z) << 48) ^ (quint64(key.x) << 24) ^ quint64(key.y), seed);
}

// An image pinned to a coordinate. The anchor is the point of the image (fractions of its width and height)
// that sits on the coordinate: (0.5, 1) for a pin whose tip marks the place.
struct MapMarker {
    GeoPosition position;
    QPixmap image;
    QPointF anchor{0.5, 0.5};
    QString toolTip;
};

struct MapPolyline {
    QList<GeoPosition> points;
    QPen pen;
};

// A slippy map of our own: 256-pixel Web Mercator (EPSG:3857) tiles from an address template with "{z}",
// "{x}" and "{y}", a centre and a fractional zoom within limits, wheel zoom under the cursor (inside a scrolling
// view only after a click on the map), drag to pan, double-click zoom, no rotation. Tiles come through a
// size-limited disk cache that follows the tiles' HTTP
// expiry, then a memory cache; at most two requests are in flight, the visible ones nearest the centre
// first, and a request whose tile left the view is aborted. A tile that failed is asked for again only
// after the next change of view. When no tile of the view can be had (or the template is unusable) the map
// draws a neutral grid with a notice, and taps, drags and the camera keep working.
class TileMapWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kTileSize = 256;
    static constexpr int kMaxRequestsInFlight = 2;
    static constexpr double kMaxLatitude = 85.0511287798066;
    static constexpr const char *kUserAgent = "com.porlumarket.app";

    struct Options {
        QString tileUrlTemplate;
        // Empty: "map-tiles" under the program's cache location.
        QString diskCacheDirectory;
        qint64 diskCacheBytes = 64LL * 1024 * 1024;
        int memoryCacheBytes = 48 * 1024 * 1024;
    };

    explicit TileMapWidget(Options options, QWidget *parent = nullptr);
    ~TileMapWidget() override;

    // Web Mercator: a coordinate to world pixels at a zoom (the world is 256 × 2^zoom pixels wide) and back.
    // Latitudes beyond the projection's limit are clamped; longitudes wrap.
    static QPointF project(const GeoPosition &position, double zoom);
    static GeoPosition unproject(const QPointF &world, double zoom);
    // Whether a template can load tiles: http or https, with all three placeholders.
    static bool isUsableTemplate(const QString &urlTemplate);
    // The template with integers for its placeholders.
    static QString tileUrl(const QString &urlTemplate, const MapTileKey &key);
    // The tile service's attribution, drawn small in a corner.
    static QString attribution();

    GeoPosition center() const { return m_center; }
    double zoom() const { return m_zoom; }
    double minZoom() const { return m_minZoom; }
    double maxZoom() const { return m_maxZoom; }
    void setZoomLimits(double minZoom, double maxZoom);
    // Moves the camera; the zoom is kept within the limits.
    void moveTo(const GeoPosition &position, double zoom);

    // Widget pixels of a coordinate (its copy nearest the centre) and the coordinate under a widget pixel.
    QPointF pixelForCoordinate(const GeoPosition &position) const;
    GeoPosition coordinateAtPixel(const QPointF &pixel) const;

    void setBackgroundColor(const QColor &colour);
    QColor backgroundColor() const { return m_background; }

    void setMarkers(QList<MapMarker> markers);
    QList<MapMarker> markers() const { return m_markers; }
    void setPolylines(QList<MapPolyline> polylines);
    QList<MapPolyline> polylines() const { return m_polylines; }
    // Where a marker's image is drawn, in widget pixels.
    QRectF markerRect(int index) const;

    // Whether the wheel zooms the map now: always for a map that stands alone, and for one inside a scrolling
    // view (a form, a dialog) only while it has the focus, which a click on it gives; else the wheel scrolls
    // the view.
    bool zoomsOnWheel() const;

    // True while the notice that tiles are unavailable is shown.
    bool tilesUnavailable() const { return m_unavailable; }
    // The tile zoom level drawn at the current zoom and the tiles the view covers, nearest the centre first.
    int tileZoom() const;
    QList<MapTileKey> visibleTiles() const;
    bool hasTile(const MapTileKey &key) const { return m_memory.contains(key); }
    int requestsInFlight() const { return int(m_inFlight.size()); }
    QList<MapTileKey> tilesInFlight() const { return m_inFlight.keys(); }
    int abortedRequests() const { return m_aborted; }

Q_SIGNALS:
    // A press and release in place.
    void tapped(const GeoPosition &position);
    void cameraChanged();
    void tilesUnavailableChanged(bool unavailable);
    void tileLoaded(const porlu::core::MapTileKey &key);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    bool event(QEvent *event) override;

private:
    void setCamera(const GeoPosition &center, double zoom);
    void zoomAround(const QPointF &pixel, double zoom);
    QPointF worldTopLeft(double zoom) const;
    void viewChanged();
    void schedule();
    void startRequest(const MapTileKey &key);
    void finished(QNetworkReply *reply, MapTileKey key);
    void updateAvailability();
    void setUnavailable(bool unavailable);
    bool coveredByTiles() const;
    void paintTiles(QPainter &painter);
    void paintOfflineGrid(QPainter &painter);
    void paintNotice(QPainter &painter);
    void paintAttribution(QPainter &painter);

    Options m_options;
    bool m_usable = false;
    GeoPosition m_center{0, 0};
    double m_zoom = 3;
    double m_minZoom = 3;
    double m_maxZoom = 18;
    QColor m_background{0xEE, 0xEE, 0xEE};
    QList<MapMarker> m_markers;
    QList<MapPolyline> m_polylines;

    std::unique_ptr<QNetworkAccessManager> m_network;
    QNetworkDiskCache *m_diskCache = nullptr; // owned by m_network
    QCache<MapTileKey, QImage> m_memory;
    QHash<MapTileKey, QPointer<QNetworkReply>> m_inFlight;
    QSet<MapTileKey> m_failed;
    bool m_unavailable = false;
    int m_aborted = 0;

    QPixmap m_attribution;

    bool m_pressed = false;
    bool m_dragging = false;
    QPointF m_pressPos;
    QPointF m_lastPos;
};

} // namespace porlu::core
