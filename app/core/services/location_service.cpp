#include "core/services/location_service.h"

#include "core/async/attempt.h"
#include "core/async/completer.h"
#include "core/services/geocoder.h"
#include "core/services/key_value_store.h"
#include "core/services/url_launcher.h"
#include "core/utils/logger_config.h"
#include "porlu/config/service_settings.h"

#include <QGeoPositionInfo>
#include <QGeoPositionInfoSource>
#include <QTimer>

#include <cmath>
#include <stdexcept>

namespace porlu::core {

namespace {

Logger &locationLog()
{
    return LoggerConfig::getLogger(QStringLiteral("LocationService"));
}

// The number as text with a decimal part: integral values keep ".0".
QString numberText(double value)
{
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (std::isfinite(value) && !text.contains(u'.') && !text.contains(u'e'))
        text += QStringLiteral(".0");
    return text;
}

const QString kLatitudeKey = QStringLiteral("latitude");
const QString kLongitudeKey = QStringLiteral("longitude");
const QString kCityKey = QStringLiteral("city");
const QString kDistrictKey = QStringLiteral("district");

} // namespace

QString UserLocation::toString() const
{
    return QStringLiteral("UserLocation(latitude: ") + numberText(latitude) + QStringLiteral(", longitude: ")
           + numberText(longitude) + QStringLiteral(", address: ") + address.value_or(QStringLiteral("null"))
           + QLatin1Char(')');
}

// ---- QtPositionSource --------------------------------------------------------------------------------

QtPositionSource::QtPositionSource(QObject *parent)
    : QObject(parent)
{}

QtPositionSource::~QtPositionSource() = default;

QGeoPositionInfoSource *QtPositionSource::source()
{
    if (!m_sourceLooked) {
        m_sourceLooked = true;
        m_source = QGeoPositionInfoSource::createDefaultSource(this);
        if (m_source) {
            connect(m_source, &QGeoPositionInfoSource::positionUpdated, this, [this](const QGeoPositionInfo &info) {
                if (!info.isValid() || !info.coordinate().isValid()) {
                    finish(std::nullopt);
                    return;
                }
                finish(GeoPosition{info.coordinate().latitude(), info.coordinate().longitude()});
            });
            connect(m_source, &QGeoPositionInfoSource::errorOccurred, this,
                    [this](QGeoPositionInfoSource::Error) { finish(std::nullopt); });
        }
    }
    return m_source;
}

LocationPermission QtPositionSource::checkPermission()
{
    return LocationPermission::Granted;
}

QCoro::Task<LocationPermission> QtPositionSource::requestPermission()
{
    co_return LocationPermission::Granted;
}

bool QtPositionSource::isLocationServiceEnabled()
{
    QGeoPositionInfoSource *s = source();
    return s && s->error() != QGeoPositionInfoSource::AccessError;
}

void QtPositionSource::requestPosition(std::chrono::milliseconds timeLimit,
                                       std::function<void(std::optional<GeoPosition>)> done)
{
    QGeoPositionInfoSource *s = source();
    if (!s) {
        done(std::nullopt);
        return;
    }
    m_done = std::move(done);
    // The most precise the platform offers; a desktop rarely has satellites, so others are allowed.
    s->setPreferredPositioningMethods(QGeoPositionInfoSource::AllPositioningMethods);
    s->requestUpdate(int(timeLimit.count()));
}

void QtPositionSource::cancel()
{
    m_done = nullptr;
}

void QtPositionSource::finish(std::optional<GeoPosition> position)
{
    if (!m_done)
        return;
    auto done = std::move(m_done);
    m_done = nullptr;
    done(position);
}

std::optional<GeoPosition> QtPositionSource::lastKnownPosition()
{
    QGeoPositionInfoSource *s = source();
    if (!s)
        return std::nullopt;
    const QGeoPositionInfo info = s->lastKnownPosition();
    if (!info.isValid() || !info.coordinate().isValid())
        return std::nullopt;
    return GeoPosition{info.coordinate().latitude(), info.coordinate().longitude()};
}

// ---- LocationService ---------------------------------------------------------------------------------

LocationService::LocationService(IPositionSource &source, IReverseGeocoder &geocoder, IKeyValueStore &store)
    : m_source(source)
    , m_geocoder(geocoder)
    , m_store(store)
{}

QCoro::Task<std::optional<GeoPosition>> LocationService::requestWithinLimit(IPositionSource *source,
                                                                            std::chrono::milliseconds limit)
{
    Completer<std::optional<GeoPosition>> completer;
    // The limit is ours, whatever the source does with the one it is given.
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [source, completer]() mutable {
        source->cancel();
        completer.complete(std::nullopt);
    });
    deadline.start(limit);
    source->requestPosition(limit,
                            [completer](std::optional<GeoPosition> position) mutable { completer.complete(position); });
    std::optional<GeoPosition> position = co_await completer.value();
    deadline.stop();
    co_return position;
}

QCoro::Task<std::optional<UserLocation>> LocationService::locate()
{
    LocationPermission permission = m_source.checkPermission();
    if (permission == LocationPermission::Denied)
        permission = co_await m_source.requestPermission();
    if (permission != LocationPermission::Granted)
        co_return std::nullopt;
    if (!m_source.isLocationServiceEnabled())
        co_return std::nullopt;

    std::optional<GeoPosition> position = co_await requestWithinLimit(&m_source, m_timeLimit);
    if (!position)
        position = m_source.lastKnownPosition();
    if (!position)
        co_return std::nullopt;
    if (!std::isfinite(position->latitude) || !std::isfinite(position->longitude))
        co_return std::nullopt;
    if (position->latitude == 0 && position->longitude == 0)
        co_return std::nullopt;

    UserLocation location{position->latitude, position->longitude, std::nullopt, std::nullopt, std::nullopt};
    const Outcome<std::optional<GeocodedPlace>> place =
        co_await attempt(m_geocoder.reverseGeocode(position->latitude, position->longitude));
    if (!place)
        locationLog().warning(u"Reverse geocoding failed"_qs, place.describeForLog());
    else if (*place) {
        location.address = (*place)->address;
        location.city = (*place)->city;
        location.district = (*place)->district;
    }
    co_await saveLocation(location);
    co_return location;
}

QCoro::Task<std::optional<UserLocation>> LocationService::getCurrentLocation()
{
    Outcome<std::optional<UserLocation>> location = co_await attempt(locate());
    if (location)
        co_return std::move(*location);
    locationLog().warning(u"getCurrentLocation failed"_qs, location.describeForLog());
    co_return std::nullopt;
}

QCoro::Task<void> LocationService::storeLocation(UserLocation location)
{
    bool kept = co_await m_store.setDouble(kLatitudeKey, location.latitude);
    kept = (co_await m_store.setDouble(kLongitudeKey, location.longitude)) && kept;
    if (location.city)
        kept = (co_await m_store.setString(kCityKey, *location.city)) && kept;
    if (location.district)
        kept = (co_await m_store.setString(kDistrictKey, *location.district)) && kept;
    if (!kept)
        throw std::runtime_error("the preference store did not keep the location");
}

QCoro::Task<void> LocationService::saveLocation(UserLocation location)
{
    const Outcome<void> saved = co_await attempt(storeLocation(std::move(location)));
    if (!saved)
        locationLog().warning(u"saveLocation failed"_qs, saved.describeForLog());
}

QCoro::Task<std::optional<UserLocation>> LocationService::getSavedLocation()
{
    const IKeyValueStore &store = m_store;
    Outcome<std::optional<UserLocation>> location = attemptNow([&store]() -> std::optional<UserLocation> {
        const std::optional<double> latitude = store.getDouble(kLatitudeKey);
        const std::optional<double> longitude = store.getDouble(kLongitudeKey);
        if (!latitude || !longitude)
            return std::nullopt;
        return UserLocation{*latitude, *longitude, std::nullopt, store.getString(kCityKey),
                            store.getString(kDistrictKey)};
    });
    if (location)
        co_return std::move(*location);
    locationLog().warning(u"getSavedLocation failed"_qs, location.describeForLog());
    co_return std::nullopt;
}

// ---- NavigationService -------------------------------------------------------------------------------

NavigationService::NavigationService(IUrlLauncher &launcher)
    : m_launcher(launcher)
{}

QUrl NavigationService::searchUrl(const QString &address)
{
    // URI-component encoding: only the unreserved marks stay as they are.
    const QByteArray encoded = QUrl::toPercentEncoding(address, "!*'()");
    const QString text = config::ServiceSettings::mapServiceUrl() + QStringLiteral("/maps/search/?api=1&query=")
                         + QString::fromLatin1(encoded);
    return QUrl::fromEncoded(text.toUtf8(), QUrl::StrictMode);
}

QCoro::Task<bool> NavigationService::navigateToLocation(QString address)
{
    IUrlLauncher &launcher = m_launcher;
    const Outcome<bool> opened = attemptNow([&launcher, &address] {
        const QUrl url = searchUrl(address);
        if (!url.isValid() || !launcher.canLaunch(url))
            return false;
        return launcher.launch(url);
    });
    if (opened)
        co_return *opened;
    locationLog().warning(u"navigateToLocation failed"_qs, opened.describeForLog());
    co_return false;
}

} // namespace porlu::core
