#include "core/services/location_service.h"

#include "core/async/attempt.h"
#include "core/async/completer.h"
#include "core/services/geocoder.h"
#include "core/services/key_value_store.h"
#include "core/services/position_module.h"
#include "core/services/program_module.h"
#include "core/services/url_launcher.h"
#include "core/utils/logger_config.h"
#include "porlu/config/service_settings.h"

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

namespace {

// The one module of the process, loaded by the first source that asks.
ProgramModule &positionModule()
{
    static ProgramModule module(QStringLiteral(PORLU_POSITION_MODULE_FILE), QStringLiteral(PORLU_POSITION_MODULE_IID));
    return module;
}

} // namespace

QtPositionSource::QtPositionSource() = default;

QtPositionSource::~QtPositionSource() = default;

IPositionSource *QtPositionSource::source()
{
    if (!m_sourceLooked) {
        m_sourceLooked = true;
        ProgramModule &module = positionModule();
        const bool first = !module.wasTried();
        if (auto *positions = qobject_cast<IPositionModule *>(module.instance()))
            m_source = positions->createDefaultSource();
        else if (first)
            locationLog().warning(u"The positioning module could not be loaded: "_qs + module.failure());
    }
    return m_source.get();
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
    IPositionSource *s = source();
    return s && s->isLocationServiceEnabled();
}

void QtPositionSource::requestPosition(std::chrono::milliseconds timeLimit,
                                       std::function<void(std::optional<GeoPosition>)> done)
{
    IPositionSource *s = source();
    if (!s) {
        done(std::nullopt);
        return;
    }
    s->requestPosition(timeLimit, std::move(done));
}

void QtPositionSource::cancel()
{
    if (m_source)
        m_source->cancel();
}

std::optional<GeoPosition> QtPositionSource::lastKnownPosition()
{
    IPositionSource *s = source();
    return s ? s->lastKnownPosition() : std::nullopt;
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
