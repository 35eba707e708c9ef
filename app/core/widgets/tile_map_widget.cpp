/*
 * Draws a pannable, zoomable Web Mercator map from tiles fetched over HTTP, with lines and markers
 * on top. The centre and zoom form a camera that setCamera changes; a change leads through
 * viewChanged to schedule and a repaint. schedule drops requests that are out of view and starts
 * the missing tiles nearest the centre. finished stores the image or notes the failure, then calls
 * schedule again, so waiting tiles follow as slots come free. Painting reads the memory cache and
 * starts no requests.
 */
#include "core/widgets/tile_map_widget.h"

#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/plain_text.h"
#include "core/utils/logger_config.h"
#include "localizations_scope.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPainterPath>
#include <QStandardPaths>
#include <QToolTip>
#include <QUrl>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace porlu::core {

namespace {

Logger &mapLog()
{
    static Logger &logger = LoggerConfig::getLogger(QStringLiteral("TileMapWidget"));
    return logger;
}

// The side of the square world in pixels, doubling with each zoom level: one tile at zoom 0, eight
// at zoom 3, about 2.83 at zoom 1.5.
double worldSize(double zoom)
{
    return TileMapWidget::kTileSize * std::exp2(zoom);
}

// Brings a longitude into the range from -180 up to 180: 190 becomes -170, -190 becomes 170, and
// 180 itself becomes -180. fmod keeps the sign of its input, hence the correction for negative
// results.
double wrapLongitude(double longitude)
{
    if (!std::isfinite(longitude))
        return 0;
    double wrapped = std::fmod(longitude + 180.0, 360.0);
    if (wrapped < 0)
        wrapped += 360.0;
    return wrapped - 180.0;
}

double clampLatitude(double latitude)
{
    // std::clamp would pass NaN through, so a value that is not finite becomes the equator here;
    // that includes infinity, which does not go to the limit.
    if (!std::isfinite(latitude))
        return 0;
    return std::clamp(latitude, -TileMapWidget::kMaxLatitude, TileMapWidget::kMaxLatitude);
}

// The % operator keeps the sign of its left side, so the count is added before the second one:
// with 8 columns, -1 gives 7 and 9 gives 1.
int wrapTileX(int x, int count)
{
    return ((x % count) + count) % count;
}

} // namespace

TileMapWidget::TileMapWidget(Options options, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_network(std::make_unique<QNetworkAccessManager>())
{
    setMouseTracking(false);
    // Qt does not clear the widget before painting, so paintEvent has to cover every pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A click gives the map the wheel (see wheelEvent); tabbing through a form passes it by.
    setFocusPolicy(Qt::ClickFocus);
    setMinimumSize(64, 64);
    // The cost of a cached tile is its size in bytes; the limit stays at least 1 even for a zero
    // or negative option.
    m_memory.setMaxCost(std::max(1, m_options.memoryCacheBytes));
    m_usable = isUsableTemplate(m_options.tileUrlTemplate);
    if (!m_usable) {
        mapLog().warning(
            QStringLiteral("The map tile address is not usable, no tiles are loaded: ")
            + (m_options.tileUrlTemplate.isEmpty() ? QStringLiteral("(empty)") : m_options.tileUrlTemplate));
        // Set directly, without the signal, since nobody can be connected during construction.
        // Without a usable template no disk cache is set up and schedule starts no requests.
        m_unavailable = true;
        return;
    }
    QString directory = m_options.diskCacheDirectory;
    if (directory.isEmpty())
        directory = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/map-tiles");
    m_diskCache = new QNetworkDiskCache(m_network.get());
    m_diskCache->setCacheDirectory(directory);
    m_diskCache->setMaximumCacheSize(m_options.diskCacheBytes);
    m_network->setCache(m_diskCache);
}

TileMapWidget::~TileMapWidget()
{
    for (const QPointer<QNetworkReply> &reply : std::as_const(m_inFlight)) {
        if (reply) {
            // abort emits finished at once. Disconnecting first keeps that call from reaching a
            // widget being destroyed and from changing the map under this loop.
            disconnect(reply, nullptr, this, nullptr);
            reply->abort();
        }
    }
}

// Gives pixels in the whole world at this zoom, counted from the north-west corner. Latitude 0,
// longitude 0 lands in the exact middle, at half the world's size both ways.
QPointF TileMapWidget::project(const GeoPosition &position, double zoom)
{
    const double size = worldSize(zoom);
    const double latitude = clampLatitude(position.latitude) * std::numbers::pi / 180.0;
    const double x = (wrapLongitude(position.longitude) + 180.0) / 360.0 * size;
    const double y = (1.0 - std::asinh(std::tan(latitude)) / std::numbers::pi) / 2.0 * size;
    // Rounding at the projection's limit must not step outside the world.
    return {x, std::clamp(y, 0.0, size)};
}

// The inverse of project. An x beyond the world wraps around, so 1.25 world widths gives longitude
// -90, while y stops at the top or bottom edge.
GeoPosition TileMapWidget::unproject(const QPointF &world, double zoom)
{
    const double size = worldSize(zoom);
    const double y = std::clamp(world.y(), 0.0, size);
    const double longitude = wrapLongitude(world.x() / size * 360.0 - 180.0);
    const double latitude = std::atan(std::sinh(std::numbers::pi * (1.0 - 2.0 * y / size))) * 180.0 / std::numbers::pi;
    return {clampLatitude(latitude), longitude};
}

bool TileMapWidget::isUsableTemplate(const QString &urlTemplate)
{
    if (!urlTemplate.contains(u"{z}") || !urlTemplate.contains(u"{x}") || !urlTemplate.contains(u"{y}"))
        return false;
    // The check runs on a filled-in address, as braces are not valid in a strict URL. A template
    // with a further placeholder, such as {s}, is therefore refused, since tileUrl leaves it in
    // place.
    const QUrl sample(tileUrl(urlTemplate, {1, 0, 0}), QUrl::StrictMode);
    return sample.isValid() && (sample.scheme() == u"http" || sample.scheme() == u"https") && !sample.host().isEmpty();
}

QString TileMapWidget::tileUrl(const QString &urlTemplate, const MapTileKey &key)
{
    QString url = urlTemplate;
    url.replace(u"{z}"_qs, QString::number(key.z));
    url.replace(u"{x}"_qs, QString::number(key.x));
    url.replace(u"{y}"_qs, QString::number(key.y));
    return url;
}

QString TileMapWidget::attribution()
{
    return QStringLiteral("\u00A9 OpenStreetMap contributors");
}

void TileMapWidget::setZoomLimits(double minZoom, double maxZoom)
{
    m_minZoom = std::min(minZoom, maxZoom);
    m_maxZoom = std::max(minZoom, maxZoom);
    // Setting the same camera again pulls the current zoom into the new limits. The limits may
    // come in either order.
    setCamera(m_center, m_zoom);
}

void TileMapWidget::moveTo(const GeoPosition &position, double zoom)
{
    setCamera(position, zoom);
}

// Normalises the position, clamps the zoom and keeps the old zoom when the new one is not finite.
void TileMapWidget::setCamera(const GeoPosition &center, double zoom)
{
    const GeoPosition next{clampLatitude(center.latitude), wrapLongitude(center.longitude)};
    const double nextZoom = std::isfinite(zoom) ? std::clamp(zoom, m_minZoom, m_maxZoom) : m_zoom;
    // An unchanged camera stops here, so a listener that sets the same position again causes
    // neither another signal nor new requests.
    if (next.latitude == m_center.latitude && next.longitude == m_center.longitude && nextZoom == m_zoom)
        return;
    m_center = next;
    m_zoom = nextZoom;
    Q_EMIT cameraChanged();
    viewChanged();
}

// Keeps the place under the pixel where it is while the zoom changes. The anchor is read with the
// old zoom, then the new centre is set back from it by the same pixel offset. Zooming in one level
// at 100 pixels right of the centre moves the centre 50 old pixels towards the anchor.
void TileMapWidget::zoomAround(const QPointF &pixel, double zoom)
{
    const double nextZoom = std::clamp(zoom, m_minZoom, m_maxZoom);
    const GeoPosition anchor = coordinateAtPixel(pixel);
    const QPointF offset = pixel - QPointF(width() / 2.0, height() / 2.0);
    setCamera(unproject(project(anchor, nextZoom) - offset, nextZoom), nextZoom);
}

// May be negative or reach past the world when the view crosses the date line or a vertical edge;
// callers wrap x and limit y.
QPointF TileMapWidget::worldTopLeft(double zoom) const
{
    return project(m_center, zoom) - QPointF(width() / 2.0, height() / 2.0);
}

QPointF TileMapWidget::pixelForCoordinate(const GeoPosition &position) const
{
    const double size = worldSize(m_zoom);
    const QPointF world = project(position, m_zoom);
    const QPointF centre = project(m_center, m_zoom);
    // With the centre at longitude 179 and the point at -179, the plain difference is -358/360 of
    // the world; the remainder turns it into +2/360, just to the right.
    double dx = world.x() - centre.x();
    // The copy of the coordinate nearest the centre, as the world repeats sideways.
    dx = std::remainder(dx, size);
    return {width() / 2.0 + dx, height() / 2.0 + (world.y() - centre.y())};
}

GeoPosition TileMapWidget::coordinateAtPixel(const QPointF &pixel) const
{
    return unproject(worldTopLeft(m_zoom) + pixel, m_zoom);
}

void TileMapWidget::setBackgroundColor(const QColor &colour)
{
    m_background = colour;
    update();
}

void TileMapWidget::setMarkers(QList<MapMarker> markers)
{
    m_markers = std::move(markers);
    update();
}

void TileMapWidget::setPolylines(QList<MapPolyline> polylines)
{
    m_polylines = std::move(polylines);
    update();
}

// The anchor is a fraction of the image: 0.5 and 1 put the bottom middle on the position, so a 40
// by 40 image at (100, 100) starts at (80, 60). An index out of range gives an empty rectangle.
QRectF TileMapWidget::markerRect(int index) const
{
    if (index < 0 || index >= m_markers.size())
        return {};
    const MapMarker &marker = m_markers.at(index);
    const QSizeF size = marker.image.deviceIndependentSize();
    const QPointF at = pixelForCoordinate(marker.position);
    return {at - QPointF(marker.anchor.x() * size.width(), marker.anchor.y() * size.height()), size};
}

int TileMapWidget::tileZoom() const
{
    // The nearest whole level: 12.4 uses tiles of level 12, 12.5 those of 13. The upper bound
    // keeps the shift 1 << z within an int.
    return std::clamp(int(std::lround(m_zoom)), 0, 24);
}

// Lists the tiles in view with those nearest the centre first; schedule relies on this order to
// load the middle of the map before the edges.
QList<MapTileKey> TileMapWidget::visibleTiles() const
{
    QList<MapTileKey> tiles;
    if (width() <= 0 || height() <= 0)
        return tiles;
    const int z = tileZoom();
    const int count = 1 << z;
    // At zoom 12.5 the tiles of level 13 are drawn at about 0.71 of their size.
    const double scale = std::exp2(m_zoom - z);
    const double tile = kTileSize * scale;
    const QPointF topLeft = worldTopLeft(m_zoom);
    const int x0 = int(std::floor(topLeft.x() / tile));
    // The small subtraction leaves out the next column when the view ends exactly on a tile
    // boundary.
    const int x1 = int(std::floor((topLeft.x() + width() - 1e-6) / tile));
    // Rows are cut at the world's edges, while columns run on and wrap, as the world repeats
    // sideways only.
    const int y0 = std::max(0, int(std::floor(topLeft.y() / tile)));
    const int y1 = std::min(count - 1, int(std::floor((topLeft.y() + height() - 1e-6) / tile)));
    const QPointF centre = topLeft + QPointF(width() / 2.0, height() / 2.0);
    struct Ranked {
        double distance;
        MapTileKey key;
    };
    QList<Ranked> ranked;
    QSet<MapTileKey> seen;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const MapTileKey key{z, wrapTileX(x, count), y};
            // At low zoom the same tile can appear in several columns; it is listed once, so it is
            // requested once.
            if (seen.contains(key))
                continue;
            seen.insert(key);
            const double dx = (x + 0.5) * tile - centre.x();
            const double dy = (y + 0.5) * tile - centre.y();
            ranked.append({dx * dx + dy * dy, key});
        }
    }
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const Ranked &a, const Ranked &b) { return a.distance < b.distance; });
    for (const Ranked &entry : std::as_const(ranked))
        tiles.append(entry.key);
    return tiles;
}

void TileMapWidget::viewChanged()
{
    // Forgetting the failures lets a move, zoom or resize try those tiles again. While the view
    // stays as it is, a failed tile is not requested again.
    m_failed.clear();
    schedule();
    update();
}

void TileMapWidget::schedule()
{
    if (!m_usable) {
        setUnavailable(true);
        return;
    }
    const QList<MapTileKey> wanted = visibleTiles();
    const QSet<MapTileKey> wantedSet(wanted.begin(), wanted.end());
    // Requests for tiles the view no longer shows make room for those it does.
    for (auto it = m_inFlight.begin(); it != m_inFlight.end();) {
        if (wantedSet.contains(it.key())) {
            ++it;
            continue;
        }
        // The entry leaves the map and the reply is disconnected before abort, which would
        // otherwise run finished and schedule in the middle of this loop. As finished is skipped,
        // the reply is deleted here.
        QPointer<QNetworkReply> reply = it.value();
        it = m_inFlight.erase(it);
        if (reply) {
            disconnect(reply, nullptr, this, nullptr);
            reply->abort();
            reply->deleteLater();
        }
        ++m_aborted;
    }
    for (const MapTileKey &key : wanted) {
        // The remaining tiles wait for the next call from finished, once a slot is free.
        if (m_inFlight.size() >= kMaxRequestsInFlight)
            break;
        if (m_memory.contains(key) || m_inFlight.contains(key) || m_failed.contains(key))
            continue;
        startRequest(key);
    }
    updateAvailability();
}

void TileMapWidget::startRequest(const MapTileKey &key)
{
    QNetworkRequest request{QUrl(tileUrl(m_options.tileUrlTemplate, key))};
    request.setRawHeader("User-Agent", kUserAgent);
    // The default cache control: a tile still fresh by its expiry is read from the disk cache, a stale one
    // is revalidated.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferNetwork);
    // The time is in milliseconds. A stalled transfer ends as an error and reaches finished, so it
    // cannot hold its slot for good.
    request.setTransferTimeout(15000);
    QNetworkReply *reply = m_network->get(request);
    m_inFlight.insert(key, reply);
    connect(reply, &QNetworkReply::finished, this, [this, reply, key] { finished(reply, key); });
}

void TileMapWidget::finished(QNetworkReply *reply, MapTileKey key)
{
    reply->deleteLater();
    const auto it = m_inFlight.constFind(key);
    // Only the reply currently registered for the tile may change the state; another one for the
    // same key is just deleted.
    if (it == m_inFlight.constEnd() || it.value() != reply)
        return;
    m_inFlight.remove(key);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QImage image;
    // Any other status, or data that does not decode, leaves the image null and counts as a
    // failure.
    if (reply->error() == QNetworkReply::NoError && status == 200)
        image.loadFromData(reply->readAll());
    if (image.isNull()) {
        // An answer that arrived without an error but holds no picture would otherwise come back
        // from the disk cache on the next try.
        if (reply->error() == QNetworkReply::NoError && m_diskCache)
            m_diskCache->remove(reply->url());
        m_failed.insert(key);
    } else {
        // The formats the painter draws fastest: opaque tiles need no blending.
        image =
            image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
        // QCache drops an object at once when its cost is above the limit, so the cost is capped
        // to keep a single large tile. A 256 by 256 tile costs 262144 bytes. The cache owns the
        // image from here on.
        const int cost = int(std::min<qsizetype>(image.sizeInBytes(), m_memory.maxCost()));
        m_memory.insert(key, new QImage(std::move(image)), cost);
        Q_EMIT tileLoaded(key);
        update();
    }
    // Runs after success and failure alike, to fill the free slot and bring the notice up to date.
    schedule();
}

// One visible tile in memory is enough to count as available, and only a view whose tiles have all
// failed counts as unavailable. In between the state stays: with 11 of 12 failed and one still
// loading, nothing changes, so the notice does not flicker.
void TileMapWidget::updateAvailability()
{
    if (!m_usable) {
        setUnavailable(true);
        return;
    }
    const QList<MapTileKey> visible = visibleTiles();
    if (visible.isEmpty())
        return;
    bool allFailed = true;
    for (const MapTileKey &key : visible) {
        if (m_memory.contains(key)) {
            setUnavailable(false);
            return;
        }
        if (!m_failed.contains(key))
            allFailed = false;
    }
    if (allFailed)
        setUnavailable(true);
}

void TileMapWidget::setUnavailable(bool unavailable)
{
    // Listeners hear only real changes.
    if (m_unavailable == unavailable)
        return;
    m_unavailable = unavailable;
    update();
    Q_EMIT tilesUnavailableChanged(unavailable);
}

void TileMapWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    viewChanged();
}

// Paints from back to front: background, grid, tiles, lines, markers, notice, attribution.
void TileMapWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The background shows only where the view lacks a tile.
    if (m_unavailable || !coveredByTiles())
        painter.fillRect(rect(), m_background);
    if (m_unavailable)
        paintOfflineGrid(painter);
    paintTiles(painter);
    painter.setRenderHint(QPainter::Antialiasing);
    for (const MapPolyline &line : std::as_const(m_polylines)) {
        if (line.points.size() < 2)
            continue;
        QPolygonF polygon;
        polygon.reserve(line.points.size());
        for (const GeoPosition &point : line.points)
            polygon.append(pixelForCoordinate(point));
        painter.setBrush(Qt::NoBrush);
        // A casing under the line keeps it visible on any tiles: a pale line (a dark theme's colours) on a pale
        // map, or a dark one on a dark map, was lost in them.
        QPen casing = line.pen;
        // Leaves 1.5 pixels of casing on either side of the line.
        casing.setWidthF(line.pen.widthF() + 3);
        // The contrast is measured without the line's transparency, and the casing takes whichever
        // of white and dark differs more from it.
        const QColor opaque(line.pen.color().red(), line.pen.color().green(), line.pen.color().blue());
        casing.setColor(contrastRatio(opaque, Qt::white) >= contrastRatio(opaque, QColor(0x26, 0x32, 0x38))
                            ? QColor(255, 255, 255, 230)
                            : QColor(0x26, 0x32, 0x38, 230));
        painter.setPen(casing);
        painter.drawPolyline(polygon);
        painter.setPen(line.pen);
        painter.drawPolyline(polygon);
    }
    // Later markers cover earlier ones; the tooltip search in event goes the other way round to
    // match.
    for (int i = 0; i < m_markers.size(); ++i)
        painter.drawPixmap(markerRect(i), m_markers.at(i).image, QRectF());
    if (m_unavailable)
        paintNotice(painter);
    paintAttribution(painter);
}

bool TileMapWidget::coveredByTiles() const
{
    const QList<MapTileKey> tiles = visibleTiles();
    const QPointF topLeft = worldTopLeft(m_zoom);
    const double world = worldSize(m_zoom);
    // Above and below the world there are no tiles.
    if (topLeft.y() < 0 || topLeft.y() + height() > world)
        return false;
    // The test for an empty list is needed because all_of is true for no tiles at all.
    return !tiles.isEmpty()
           && std::all_of(tiles.begin(), tiles.end(), [this](const MapTileKey &key) { return m_memory.contains(key); });
}

// Walks rows and columns itself instead of using visibleTiles, which lists a repeated tile once,
// while here it has to be drawn in every column that shows it.
void TileMapWidget::paintTiles(QPainter &painter)
{
    if (m_memory.isEmpty())
        return;
    const int z = tileZoom();
    const int count = 1 << z;
    const double scale = std::exp2(m_zoom - z);
    const double tile = kTileSize * scale;
    const QPointF topLeft = worldTopLeft(m_zoom);
    const int x0 = int(std::floor(topLeft.x() / tile));
    const int x1 = int(std::floor((topLeft.x() + width() - 1e-6) / tile));
    const int y0 = std::max(0, int(std::floor(topLeft.y() / tile)));
    const int y1 = std::min(count - 1, int(std::floor((topLeft.y() + height() - 1e-6) / tile)));
    // At a whole zoom level the tiles are drawn pixel for pixel, without smoothing.
    const bool exact = std::abs(scale - 1.0) < 1e-9;
    if (!exact)
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int y = y0; y <= y1; ++y) {
        const int top = int(std::floor(y * tile - topLeft.y()));
        // The lower edge is computed like the next row's upper edge, so rounding leaves neither
        // gap nor overlap between them; tiles about 181.02 pixels high come out 181 or 182. The
        // left and right edges work the same way.
        const int bottom = int(std::floor((y + 1) * tile - topLeft.y()));
        for (int x = x0; x <= x1; ++x) {
            const QImage *image = m_memory.object({z, wrapTileX(x, count), y});
            if (!image)
                continue;
            const int left = int(std::floor(x * tile - topLeft.x()));
            if (exact) {
                painter.drawImage(QPoint(left, top), *image);
            } else {
                const int right = int(std::floor((x + 1) * tile - topLeft.x()));
                painter.drawImage(QRect(left, top, right - left, bottom - top), *image);
            }
        }
    }
}

void TileMapWidget::paintOfflineGrid(QPainter &painter)
{
    const int z = tileZoom();
    const double tile = kTileSize * std::exp2(m_zoom - z) / 4.0;
    const QPointF topLeft = worldTopLeft(m_zoom);
    QColor line = m_background.lightnessF() > 0.5 ? m_background.darker(112) : m_background.lighter(140);
    painter.setPen(QPen(line, 1));
    // Lines lie on multiples of a quarter tile in the world, so the grid moves with the map: with
    // the view starting at 100 and a step of 64, the first line is at 28.
    for (double x = std::ceil(topLeft.x() / tile) * tile - topLeft.x(); x < width(); x += tile)
        painter.drawLine(QPointF(x, 0), QPointF(x, height()));
    for (double y = std::ceil(topLeft.y() / tile) * tile - topLeft.y(); y < height(); y += tile)
        painter.drawLine(QPointF(0, y), QPointF(width(), y));
}

void TileMapWidget::paintNotice(QPainter &painter)
{
    const QString text = l10n::catalogue().mapTilesUnavailable();
    QFont font = this->font();
    painter.setFont(font);
    // Leaves 16 pixels free on both sides within 80 to 340: a map 300 wide gives 268.
    const int maxWidth = std::max(80, std::min(width() - 32, 340));
    const QRect bounds =
        painter.fontMetrics().boundingRect(QRect(0, 0, maxWidth, 1000), Qt::TextWordWrap | Qt::AlignCenter, text);
    // The extra 24 and 16 are the padding that the inset of 12 and 8 takes off again when the text
    // is drawn.
    QRectF box(0, 0, bounds.width() + 24, bounds.height() + 16);
    box.moveCenter(QPointF(width() / 2.0, height() / 2.0));
    const bool dark = m_background.lightnessF() <= 0.5;
    painter.setPen(Qt::NoPen);
    painter.setBrush(dark ? QColor(0, 0, 0, 170) : QColor(255, 255, 255, 220));
    painter.drawRoundedRect(box, 8, 8);
    painter.setPen(dark ? QColor(0xEE, 0xEE, 0xEE) : QColor(0x42, 0x42, 0x42));
    painter.drawText(box.adjusted(12, 8, -12, -8), Qt::TextWordWrap | Qt::AlignCenter, text);
}

void TileMapWidget::paintAttribution(QPainter &painter)
{
    // Drawn once into a pixmap: laying out text on every frame of a pan costs more than the tiles.
    const qreal ratio = devicePixelRatioF();
    // Made anew when the pixel ratio changes, as when the window moves to another screen.
    if (m_attribution.isNull() || m_attribution.devicePixelRatio() != ratio) {
        QFont font = this->font();
        font.setPixelSize(10);
        const QString text = attribution();
        const QFontMetrics metrics(font);
        const QSize size(metrics.horizontalAdvance(text) + 8, metrics.height() + 2);
        // The pixmap is sized in device pixels, so a ratio of 2 doubles both sides; setting the
        // ratio then lets the drawing below use logical sizes.
        m_attribution = QPixmap(size * ratio);
        m_attribution.setDevicePixelRatio(ratio);
        m_attribution.fill(QColor(255, 255, 255, 190));
        QPainter label(&m_attribution);
        label.setFont(font);
        label.setPen(QColor(0x33, 0x33, 0x33));
        label.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, text);
    }
    const QSizeF size = m_attribution.deviceIndependentSize();
    painter.drawPixmap(QPointF(width() - size.width(), height() - size.height()), m_attribution);
}

void TileMapWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressed = true;
    m_dragging = false;
    m_pressPos = event->position();
    m_lastPos = m_pressPos;
    event->accept();
}

void TileMapWidget::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return QWidget::mouseMoveEvent(event);
    const QPointF position = event->position();
    // Below the platform's drag distance the press still counts as a tap. m_lastPos stays at the
    // press until then, so the first step of the drag makes up the distance already covered.
    if (!m_dragging && (position - m_pressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    if (!m_dragging)
        setCursor(Qt::ClosedHandCursor);
    m_dragging = true;
    const QPointF delta = position - m_lastPos;
    m_lastPos = position;
    // The centre moves against the pointer, so the map follows the hand.
    setCamera(unproject(project(m_center, m_zoom) - delta, m_zoom), m_zoom);
    event->accept();
}

void TileMapWidget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return QWidget::mouseReleaseEvent(event);
    m_pressed = false;
    if (m_dragging) {
        m_dragging = false;
        unsetCursor();
    } else {
        // Only a press that did not become a drag is a tap.
        Q_EMIT tapped(coordinateAtPixel(event->position()));
    }
    event->accept();
}

void TileMapWidget::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseDoubleClickEvent(event);
    // Qt sends another release after the double click; with the press cleared it does not emit a
    // second tap.
    m_pressed = false;
    // Goes to the next whole level: 12.3 gives 13 and 12 gives 13. The tiny addition makes a zoom
    // that rounding left just under 13 count as 13.
    zoomAround(event->position(), std::floor(m_zoom + 1e-9) + 1);
    event->accept();
}

// True with the focus, or when no scroll area holds the map. The search ends at the map's own
// window, so a scroll area behind a dialog does not matter.
bool TileMapWidget::zoomsOnWheel() const
{
    if (hasFocus())
        return true;
    for (const QWidget *up = parentWidget(); up; up = up->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea *>(up))
            return false;
        if (up->isWindow())
            break;
    }
    return true;
}

void TileMapWidget::wheelEvent(QWheelEvent *event)
{
    // A usual wheel notch is 120 units and zooms by half a level; a touchpad step of 30 gives an
    // eighth.
    const double steps = event->angleDelta().y() / 120.0;
    // A map inside something that scrolls takes the wheel only once it was clicked: until then the wheel scrolls
    // what holds it, so a form or dialog with a map still scrolls past it.
    if (steps == 0 || !zoomsOnWheel())
        return QWidget::wheelEvent(event);
    zoomAround(event->position(), m_zoom + steps * 0.5);
    event->accept();
}

bool TileMapWidget::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        // Markers are painted, not widgets, so the hit test is done here, from the topmost down. A
        // marker without a tooltip lets the one below it answer.
        for (int i = int(m_markers.size()) - 1; i >= 0; --i) {
            if (!m_markers.at(i).toolTip.isEmpty() && markerRect(i).contains(help->pos())) {
                QToolTip::showText(help->globalPos(), core::plainToolTip(m_markers.at(i).toolTip), this);
                return true;
            }
        }
        // Hides a tooltip left over from a marker the pointer is no longer on.
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QWidget::event(event);
}

} // namespace porlu::core
