/*
 * Shows the current position and the delivery target on a tile map joined by a straight line, or
 * an explanatory panel when either position is missing. The target is parsed from address text,
 * and the status decides whether the pick-up or the delivery address is read. Parsing has to come
 * before rebuild(), which replaces the whole body with the map or the panel. The zoom starts from
 * the distance between the points and is lowered until both fit the view. An event filter on the
 * map refits it on resize until the user takes over, and keeps the floating buttons and the
 * rounded mask in place.
 */
#include "features/rider/presentation/widgets/simple_delivery_map.h"

#include "features/rider/presentation/widgets/delivery_widgets.h"

#include "app_localizations.h"
#include "core/theme/app_theme.h"
#include "core/ui_kit/kit_theme.h"
#include "core/ui_kit/kit_widgets.h"
#include "core/ui_kit/plain_text.h"
#include "core/ui_kit/text_styles.h"
#include "core/widgets/tile_map_widget.h"
#include "localizations_scope.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace porlu::features::rider {

using namespace core;
using Status = api::DeliveryDetailStatusEnum;

namespace {

constexpr int kDeliveryMapButtonInset = 12;
constexpr int kDeliveryMapButtonGap = 8;
constexpr int kDeliveryMapButtonSize = 40;

// The button is a child of the given widget but joins no layout; placeFloatingButtons() sets its
// position.
QToolButton *deliveryMapButton(const QString &icon, const QColor &colour, const QString &objectName, const QString &tip,
                               QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setIcon(kitIcon(icon, colour, 20));
    button->setIconSize(QSize(20, 20));
    button->setFixedSize(kDeliveryMapButtonSize, kDeliveryMapButtonSize);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(core::plainToolTip(tip));
    // The button shows only an icon, so the tip doubles as its name for screen readers.
    button->setAccessibleName(tip);
    const AppColorScheme &scheme = kitScheme(parent);
    // The background is the surface colour, and the hover tint is blended over it; a merely
    // translucent tint would let the map tiles show through.
    button->setStyleSheet(u"QToolButton { background: %1; border: 1px solid %2; border-radius: 12px; }"
                          " QToolButton:hover { background: %3; }"_qs.arg(
                              cssColor(scheme.surface), cssColor(withOpacity(scheme.onSurface, 0.12)),
                              cssColor(blendOver(scheme.surface, withOpacity(colour, 0.08)))));
    return button;
}

} // namespace

SimpleDeliveryMap::SimpleDeliveryMap(SimpleDeliveryMapParams params, QString tileUrlTemplate,
                                     QString tileCacheDirectory, QWidget *parent)
    : QWidget(parent)
    , m_params(std::move(params))
    , m_tileUrlTemplate(std::move(tileUrlTemplate))
    , m_tileCacheDirectory(std::move(tileCacheDirectory))
{
    setObjectName(u"simpleDeliveryMap"_qs);
    setFixedHeight(kHeight);
    auto *layout = new QVBoxLayout(this);
    // One pixel of outline around the map, painted here.
    layout->setContentsMargins(1, 1, 1, 1);
    // rebuild() chooses between map and explanation by the parsed target, so the parsing must come
    // first.
    parseTargetLocation();
    rebuild();
}

// A position equal to the present one returns early and leaves the map alone, including any
// panning or zooming by the user. A different one builds a new map, which starts fitting itself
// again.
void SimpleDeliveryMap::setCurrentLocation(std::optional<GeoPosition> position)
{
    // Two missing positions count as equal; otherwise both coordinates must match exactly, without
    // tolerance.
    const auto same = [](const std::optional<GeoPosition> &a, const std::optional<GeoPosition> &b) {
        return a.has_value() == b.has_value() && (!a || (a->latitude == b->latitude && a->longitude == b->longitude));
    };
    if (same(position, m_params.currentLocation))
        return;
    m_params.currentLocation = position;
    parseTargetLocation();
    rebuild();
}

// The delivery address is used only while delivering or once delivered. Every other status, and no
// status at all, selects the pick-up address. There is no fallback: if the chosen address is
// missing the result is empty, even when the other one is set.
std::optional<QString> SimpleDeliveryMap::getTargetAddress(const std::optional<QString> &pickup,
                                                           const std::optional<QString> &delivery,
                                                           DeliveryStatus status)
{
    const bool onTheWay = status && (status->value() == Status::DELIVERING || status->value() == Status::DELIVERED);
    return onTheWay ? delivery : pickup;
}

std::optional<GeoPosition> SimpleDeliveryMap::parseLatLng(const std::optional<QString> &text)
{
    if (!text || text->isEmpty() || *text == u"N/A")
        return std::nullopt;
    // Two plain decimals joined by a comma: no plus sign, no exponent.
    static const QRegularExpression pair(u"(-?\\d+\\.?\\d*),\\s*(-?\\d+\\.?\\d*)"_qs);
    // The pattern is not anchored, so the pair may stand inside other text: "Gate (31.2, 121.5)"
    // gives 31.2 and 121.5. Only the first match is looked at.
    const QRegularExpressionMatch match = pair.match(*text);
    if (!match.hasMatch())
        return std::nullopt;
    bool latOk = false;
    bool lngOk = false;
    const double latitude = match.captured(1).toDouble(&latOk);
    const double longitude = match.captured(2).toDouble(&lngOk);
    // The pattern checks the form alone, so "95.0, 10.0" matches and is rejected here. The limits
    // themselves, such as 90 and -180, are accepted.
    if (!latOk || !lngOk || latitude < -90 || latitude > 90 || longitude < -180 || longitude > 180)
        return std::nullopt;
    return GeoPosition{latitude, longitude};
}

// The plain mean of the coordinates: (10, 20) and (12, 30) give (11, 25).
GeoPosition SimpleDeliveryMap::calculateMapCenter(const GeoPosition &a, const GeoPosition &b)
{
    return GeoPosition{(a.latitude + b.latitude) / 2, (a.longitude + b.longitude) / 2};
}

// Solves Vincenty's inverse problem on the WGS 84 ellipsoid. Lambda, the longitude difference on
// the auxiliary sphere, is refined step by step; the angular distance found is then corrected and
// scaled to metres, and the return converts it to kilometres.
double SimpleDeliveryMap::vincentyDistanceKm(const GeoPosition &from, const GeoPosition &to)
{
    constexpr double a = 6378137.0;
    constexpr double f = 1 / 298.257223563;
    constexpr double b = (1 - f) * a;
    constexpr double rad = M_PI / 180;
    const double L = (to.longitude - from.longitude) * rad;
    // Reduced latitudes: they move each point from the ellipsoid onto the auxiliary sphere, where
    // the loop can use spherical trigonometry.
    const double U1 = std::atan((1 - f) * std::tan(from.latitude * rad));
    const double U2 = std::atan((1 - f) * std::tan(to.latitude * rad));
    const double sinU1 = std::sin(U1), cosU1 = std::cos(U1);
    const double sinU2 = std::sin(U2), cosU2 = std::cos(U2);
    double lambda = L;
    // Declared outside the loop because the final correction works with the values of the last
    // step.
    double sinSigma = 0, cosSigma = 0, sigma = 0, cosSqAlpha = 0, cos2SigmaM = 0;
    for (int i = 0; i < 200; ++i) {
        const double sinLambda = std::sin(lambda), cosLambda = std::cos(lambda);
        sinSigma = std::sqrt(std::pow(cosU2 * sinLambda, 2) + std::pow(cosU1 * sinU2 - sinU1 * cosU2 * cosLambda, 2));
        // Leaving here also protects the division by sinSigma a few lines down.
        if (sinSigma == 0)
            return 0; // the same point
        cosSigma = sinU1 * sinU2 + cosU1 * cosU2 * cosLambda;
        sigma = std::atan2(sinSigma, cosSigma);
        const double sinAlpha = cosU1 * cosU2 * sinLambda / sinSigma;
        cosSqAlpha = 1 - sinAlpha * sinAlpha;
        // With both points on the equator sinAlpha is 1 and cosSqAlpha is 0, so the quotient would
        // be 0 / 0 and the NaN would spread into lambda.
        cos2SigmaM = cosSqAlpha != 0 ? cosSigma - 2 * sinU1 * sinU2 / cosSqAlpha : 0; // on the equator
        const double C = f / 16 * cosSqAlpha * (4 + f * (4 - 3 * cosSqAlpha));
        const double previous = lambda;
        lambda = L
                 + (1 - C) * f * sinAlpha
                       * (sigma + C * sinSigma * (cos2SigmaM + C * cosSigma * (-1 + 2 * cos2SigmaM * cos2SigmaM)));
        // A change of 1e-12 radians is less than a hundredth of a millimetre on the ground. The
        // limit of 200 steps ends the loop when the values do not settle.
        if (std::abs(lambda - previous) < 1e-12)
            break;
    }
    // Nearly antipodal points may not settle; the last step is far closer than any zoom band needs.
    const double uSq = cosSqAlpha * (a * a - b * b) / (b * b);
    const double A = 1 + uSq / 16384 * (4096 + uSq * (-768 + uSq * (320 - 175 * uSq)));
    const double B = uSq / 1024 * (256 + uSq * (-128 + uSq * (74 - 47 * uSq)));
    const double deltaSigma =
        B * sinSigma
        * (cos2SigmaM
           + B / 4
                 * (cosSigma * (-1 + 2 * cos2SigmaM * cos2SigmaM)
                    - B / 6 * cos2SigmaM * (-3 + 4 * sinSigma * sinSigma) * (-3 + 4 * cos2SigmaM * cos2SigmaM)));
    return b * A * (sigma - deltaSigma) / 1000;
}

// Takes the zoom for the distance as an upper bound and lowers it if the two points would not fit
// inside the view less the margin on each side. Close points are therefore not magnified beyond
// their distance band.
double SimpleDeliveryMap::fittedZoom(const GeoPosition &a, const GeoPosition &b, QSize view, int margin)
{
    double zoom = calculateMapZoom(a, b);
    const double width = view.width() - 2.0 * margin;
    const double height = view.height() - 2.0 * margin;
    // A view no larger than its margins has no usable area and the logarithms below would have no
    // meaning, so the distance alone decides. A later resize of the map fits it again.
    if (width <= 0 || height <= 0)
        return std::clamp(zoom, kMinZoom, kMaxZoom);
    // Both points are projected at zoom 0, which gives their separation in unscaled map pixels.
    const QPointF span = TileMapWidget::project(a, 0) - TileMapWidget::project(b, 0);
    const double dx = std::abs(span.x());
    const double dy = std::abs(span.y());
    // At zoom z the span is 2^z times its size at zoom 0.
    double fits = kMaxZoom;
    // Points on the same meridian have no horizontal span; skipping them avoids dividing by zero
    // and leaves the height to set the limit. The next test does the same for points on the same
    // parallel.
    if (dx > 0)
        fits = std::min(fits, std::log2(width / dx));
    if (dy > 0)
        fits = std::min(fits, std::log2(height / dy));
    // Rounding down keeps both points inside. With 300 usable pixels and a span of 0.1, log2(3000)
    // is about 11.55, giving 11: the span is then 204.8 px, whereas at zoom 12 it would be 409.6
    // px.
    zoom = std::min(zoom, std::floor(fits));
    return std::clamp(zoom, kMinZoom, kMaxZoom);
}

// The distance is rounded to whole kilometres before the strict comparisons, which shifts the
// borders by half a kilometre: 10.4 km becomes 10 and gives 13, while 10.6 km becomes 11 and gives
// 11.
int SimpleDeliveryMap::calculateMapZoom(const GeoPosition &a, const GeoPosition &b)
{
    const double km = std::round(vincentyDistanceKm(a, b));
    if (km > 1000)
        return 5;
    if (km > 100)
        return 8;
    if (km > 10)
        return 11;
    return 13;
}

// A missing status is mapped to the unknown value, so it shares the default branch with cancelled
// orders. The secondary colour stands in when the scheme has no valid tertiary one.
QColor SimpleDeliveryMap::getTargetColor(const AppColorScheme &scheme, DeliveryStatus status)
{
    switch (status ? status->value() : Status::unknown_default_open_api) {
    case Status::PENDING:
    case Status::PICKING_UP: return scheme.error;
    case Status::DELIVERING: return scheme.primary;
    case Status::DELIVERED: return scheme.onSurfaceVariant;
    default: return scheme.tertiary.isValid() ? scheme.tertiary : scheme.secondary;
    }
}

// Groups the statuses as getTargetColor() does, so a marker's symbol and colour change together.
QString SimpleDeliveryMap::getTargetIcon(DeliveryStatus status)
{
    switch (status ? status->value() : Status::unknown_default_open_api) {
    case Status::PENDING:
    case Status::PICKING_UP: return u"location_on"_qs;
    case Status::DELIVERING: return u"home"_qs;
    case Status::DELIVERED: return u"check_circle"_qs;
    default: return u"flag"_qs;
    }
}

// Finds the contrasting colour by comparing values, so it has to know the colours getTargetColor()
// can return, including the fallback for tertiary. Primary needs no test because it is what
// remains at the end. If two roles share one colour, the earlier test wins.
QColor SimpleDeliveryMap::markerForegroundColor(const AppColorScheme &scheme, const QColor &colour)
{
    if (colour == scheme.error)
        return scheme.onError;
    const QColor tertiary = scheme.tertiary.isValid() ? scheme.tertiary : scheme.secondary;
    if (colour == tertiary)
        return scheme.tertiary.isValid() ? scheme.onTertiary : scheme.onSecondary;
    if (colour == scheme.onSurfaceVariant)
        return scheme.surface;
    return scheme.onPrimary;
}

// The case of both missing is tested first, so each later test means that exactly one position is
// absent.
SimpleDeliveryMap::Missing SimpleDeliveryMap::missingOf(const std::optional<GeoPosition> &current,
                                                        const std::optional<GeoPosition> &target)
{
    if (!current && !target)
        return Missing::both;
    if (!current)
        return Missing::current;
    if (!target)
        return Missing::target;
    return Missing::nothing;
}

// Leaves m_target empty when the selected address holds no valid coordinates, and the widget then
// shows the explanation instead of the map.
void SimpleDeliveryMap::parseTargetLocation()
{
    m_target =
        parseLatLng(getTargetAddress(m_params.pickupLocation, m_params.deliveryLocation, m_params.deliveryStatus));
}

void SimpleDeliveryMap::rebuild()
{
    // Deletion is deferred because a rebuild can start inside a click on the old map's refresh
    // button, if its callback sets a new position; deleting at once would destroy the button while
    // its signal is still being delivered. Hiding the old body keeps it from showing until then.
    if (m_body) {
        layout()->removeWidget(m_body);
        m_body->hide();
        m_body->deleteLater();
    }
    // All three belonged to the old body, and buildExplanation() does not set them again. Clearing
    // them also makes eventFilter() ignore events that still reach the old map.
    m_map = nullptr;
    m_refreshButton = nullptr;
    m_infoButton = nullptr;
    m_body = canDrawMap() ? buildMapView() : buildExplanation();
    layout()->addWidget(m_body);
    update();
}

QPixmap SimpleDeliveryMap::buildMarker(const QColor &colour, const QString &icon) const
{
    const AppColorScheme &scheme = kitScheme(this);
    const qreal ratio = devicePixelRatioF();
    // The pixmap is allocated in device pixels, but the ratio set on it lets all drawing below use
    // logical coordinates. At a ratio of 2 it has twice the pixels per side and the same layout.
    QPixmap marker(QSize(kMarkerSize, kMarkerSize) * ratio);
    marker.setDevicePixelRatio(ratio);
    marker.fill(Qt::transparent);
    QPainter painter(&marker);
    painter.setRenderHint(QPainter::Antialiasing);
    // A soft shadow of the marker's colour under the disc.
    for (int ring = 3; ring >= 1; --ring) {
        painter.setPen(Qt::NoPen);
        // The widest ring comes first: ring 3 is 48 px across at 24 % and ring 1 is 44 px at 8 %.
        // The layers add up towards the middle, and their shared centre (25, 27) lies 3 px below
        // the disc's.
        painter.setBrush(withOpacity(colour, 0.08 * ring));
        painter.drawEllipse(QRectF(4 - ring, 6 - ring, 42 + 2 * ring, 42 + 2 * ring));
    }
    painter.setBrush(colour);
    painter.setPen(QPen(scheme.surface, 3));
    // The 3 px pen straddles the edge, so the disc measures 42 px in all, centred on (25, 24). The
    // 24 px glyph placed at (13, 12) has the same centre.
    painter.drawEllipse(QRectF(5.5, 4.5, 39, 39));
    const QPixmap glyph = kitIconPixmap(icon, markerForegroundColor(scheme, colour), 24, ratio);
    painter.drawPixmap(QPointF(13, 12), glyph);
    return marker;
}

// Requires both positions, which it dereferences unchecked; rebuild() calls it only after
// canDrawMap() has agreed.
QWidget *SimpleDeliveryMap::buildMapView()
{
    const AppColorScheme &scheme = kitScheme(this);
    const l10n::AppLocalizations &l = l10n::catalogue();
    TileMapWidget::Options options;
    options.tileUrlTemplate = m_tileUrlTemplate;
    options.diskCacheDirectory = m_tileCacheDirectory;
    m_map = new TileMapWidget(std::move(options));
    m_map->setObjectName(u"deliveryMapTiles"_qs);
    m_map->setBackgroundColor(QColor::fromRgba(0xFFE0E0E0));
    m_map->setZoomLimits(kMinZoom, kMaxZoom);
    const GeoPosition current = *m_params.currentLocation;
    const GeoPosition target = *m_target;
    m_autoFit = true;
    // The map has not been laid out yet, so this zoom is provisional. The resize that comes with
    // the layout runs the same calculation with the real size.
    m_map->moveTo(calculateMapCenter(current, target), fittedZoom(current, target, m_map->size(), kFitMargin));

    const QColor targetColour = getTargetColor(scheme, m_params.deliveryStatus);
    QList<MapMarker> markers;
    markers << MapMarker{current, buildMarker(scheme.primary, u"my_location"_qs), {0.5, 0.5}, l.currentLocation()};
    markers << MapMarker{target,
                         buildMarker(targetColour, getTargetIcon(m_params.deliveryStatus)),
                         {0.5, 0.5},
                         l.deliveryTargetLocation()};
    m_map->setMarkers(markers);
    QPen route(withOpacity(targetColour, 0.8), 4);
    route.setCapStyle(Qt::RoundCap);
    route.setJoinStyle(Qt::RoundJoin);
    // Joins the two points directly, in the target marker's colour; no roads are followed.
    m_map->setPolylines({MapPolyline{{current, target}, route}});

    // Both buttons are children of the map, so they float above the tiles and are destroyed with
    // it on the next rebuild.
    m_refreshButton = deliveryMapButton(u"my_location"_qs, scheme.primary, u"deliveryMapRefreshLocationButton"_qs,
                                        l.refreshLocation(), m_map);
    m_infoButton = deliveryMapButton(u"info_outline"_qs, scheme.secondary, u"deliveryMapLocationInfoButton"_qs,
                                     l.locationInfo(), m_map);
    connect(m_refreshButton, &QToolButton::clicked, this, [this] {
        if (m_params.onRefreshLocation)
            m_params.onRefreshLocation();
    });
    connect(m_infoButton, &QToolButton::clicked, this, [this] {
        if (m_params.onShowLocationInfo)
            m_params.onShowLocationInfo();
    });
    // From here on the map's resizes and user input pass through eventFilter().
    m_map->installEventFilter(this);
    placeFloatingButtons();
    return m_map;
}

QWidget *SimpleDeliveryMap::buildExplanation()
{
    const l10n::AppLocalizations &l = l10n::catalogue();
    const AppColorScheme &scheme = kitScheme(this);
    QString title;
    QString subtitle;
    switch (missing()) {
    case Missing::current:
        title = l.deliveryMapMissingCurrentLocationTitle();
        subtitle = l.deliveryMapMissingCurrentLocationSubtitle();
        break;
    case Missing::target:
        title = l.deliveryMapMissingTargetLocationTitle();
        subtitle = l.deliveryMapMissingTargetLocationSubtitle();
        break;
    // Reached when both positions are missing, as the single cases are handled above.
    default:
        title = l.deliveryMapMissingLocationInfoTitle();
        subtitle = l.deliveryMapMissingLocationInfoSubtitle();
        break;
    }
    // The radius is one less than the widget's own because the box sits one pixel inside it, which
    // keeps the two curves concentric.
    QWidget *box = makeRiderTintedBox(scheme.onSurfaceVariant, 0.06, 0.0, kRadius - 1);
    box->setObjectName(u"deliveryMapExplanation"_qs);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(24, 16, 24, 16);
    column->setSpacing(8);
    // This stretch and the equal one at the end centre the content vertically in the fixed height.
    column->addStretch(1);
    auto *icon = core::makeTextLabel();
    icon->setPixmap(kitIconPixmap(u"location_off"_qs, scheme.onSurfaceVariant, 48, devicePixelRatioF()));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    QLabel *heading = makePlainLabel(title, themeTextStyle(this, TextStyle::titleMedium, 700));
    heading->setObjectName(u"deliveryMapExplanationTitle"_qs);
    heading->setAlignment(Qt::AlignCenter);
    heading->setWordWrap(true);
    column->addWidget(heading);
    QLabel *detail =
        makePlainLabel(subtitle, themeTextStyle(this, TextStyle::bodySmall, std::nullopt, scheme.onSurfaceVariant));
    detail->setObjectName(u"deliveryMapExplanationSubtitle"_qs);
    detail->setAlignment(Qt::AlignCenter);
    detail->setWordWrap(true);
    column->addWidget(detail);
    QLabel *format = makeRiderPill(l.deliveryMapSupportedFormat(), scheme.primary, u"deliveryMapSupportedFormat"_qs);
    column->addWidget(format, 0, Qt::AlignCenter);
    column->addStretch(1);
    return box;
}

// Places the buttons one above the other at the map's top right. For a map 400 px wide x is 400 -
// 12 - 40 = 348, and the tops lie at 12 and 12 + 40 + 8 = 60. While the explanation is showing
// there is no map and nothing happens.
void SimpleDeliveryMap::placeFloatingButtons()
{
    if (!m_map || !m_refreshButton || !m_infoButton)
        return;
    const int x = m_map->width() - kDeliveryMapButtonInset - kDeliveryMapButtonSize;
    m_refreshButton->move(x, kDeliveryMapButtonInset);
    m_infoButton->move(x, kDeliveryMapButtonInset + kDeliveryMapButtonSize + kDeliveryMapButtonGap);
    m_refreshButton->raise();
    m_infoButton->raise();
}

bool SimpleDeliveryMap::eventFilter(QObject *watched, QEvent *event)
{
    // A press, wheel turn or key on the map means the user is steering, so later resizes no longer
    // move the view. The event itself is passed on, and the map still reacts to it.
    if (watched == m_map
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::Wheel
            || event->type() == QEvent::KeyPress))
        m_autoFit = false;
    if (watched == m_map && event->type() == QEvent::Resize) {
        // The map already has its new size when a resize event arrives, so the zoom is computed
        // for the area now visible.
        if (m_autoFit && canDrawMap()) {
            const GeoPosition current = *m_params.currentLocation;
            const GeoPosition target = *m_target;
            m_map->moveTo(calculateMapCenter(current, target), fittedZoom(current, target, m_map->size(), kFitMargin));
        }
        placeFloatingButtons();
        // The tiles keep inside the rounded corners.
        QPainterPath path;
        path.addRoundedRect(QRectF(m_map->rect()), kRadius - 1, kRadius - 1);
        // A mask is fixed in widget coordinates and does not follow the size, so it is rebuilt on
        // every resize; otherwise a grown map would stay clipped to its former shape.
        m_map->setMask(QRegion(path.toFillPolygon().toPolygon()));
    }
    return QWidget::eventFilter(watched, event);
}

// Fills the entire rounded rectangle rather than stroking its edge. The map covers all but the
// one-pixel layout margin, and what remains visible around it looks like an outline.
void SimpleDeliveryMap::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppColorScheme &scheme = kitScheme(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withOpacity(scheme.onSurface, 0.16));
    painter.drawRoundedRect(QRectF(rect()), kRadius, kRadius);
}

} // namespace porlu::features::rider

#include "moc_simple_delivery_map.cpp"
