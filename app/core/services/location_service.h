#pragma once

#include "core/services/position_source.h"

#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace porlu::core {

struct UserLocation {
    double latitude = 0;
    double longitude = 0;
    std::optional<QString> address;
    std::optional<QString> city;
    std::optional<QString> district;

    // "UserLocation(latitude: 25.03, longitude: 121.56, address: null)"
    QString toString() const;
    friend bool operator==(const UserLocation &, const UserLocation &) = default;
};

// Qt Positioning's default source, from a module of its own (position_module.h) loaded on the first ask, so Qt
// Positioning stays out of the program's start. The desktop has no permission prompt, so permission counts as
// granted; a machine without any positioning plugin, or without the module, reports the location service as off.
class QtPositionSource final : public IPositionSource
{
public:
    QtPositionSource();
    ~QtPositionSource() override;
    QtPositionSource(const QtPositionSource &) = delete;
    QtPositionSource &operator=(const QtPositionSource &) = delete;

    LocationPermission checkPermission() override;
    QCoro::Task<LocationPermission> requestPermission() override;
    bool isLocationServiceEnabled() override;
    void requestPosition(std::chrono::milliseconds timeLimit,
                         std::function<void(std::optional<GeoPosition>)> done) override;
    void cancel() override;
    std::optional<GeoPosition> lastKnownPosition() override;

private:
    // The module's source, made on the first call; null without the module.
    IPositionSource *source();

    std::unique_ptr<IPositionSource> m_source;
    bool m_sourceLooked = false;
};

class IKeyValueStore;
class IReverseGeocoder;
class IUrlLauncher;

// The device's current position, remembered in the preference store under "latitude", "longitude",
// "city" and "district". Nothing here raises: every failure gives no value.
class LocationService
{
public:
    static constexpr std::chrono::milliseconds kDefaultTimeLimit{15000};

    // The source, the geocoder and the store outlive the service.
    LocationService(IPositionSource &source, IReverseGeocoder &geocoder, IKeyValueStore &store);

    QCoro::Task<std::optional<UserLocation>> getCurrentLocation();
    QCoro::Task<std::optional<UserLocation>> getSavedLocation();
    QCoro::Task<void> saveLocation(UserLocation location);

    // The time limit of one position request (tests shorten it).
    std::chrono::milliseconds positionTimeLimit() const { return m_timeLimit; }
    void setPositionTimeLimit(std::chrono::milliseconds limit) { m_timeLimit = limit; }

    // One position request that gives up (and cancels the source) after the limit: no value then, or when
    // the source failed.
    static QCoro::Task<std::optional<GeoPosition>> requestWithinLimit(IPositionSource *source,
                                                                      std::chrono::milliseconds limit);

private:
    QCoro::Task<std::optional<UserLocation>> locate();
    QCoro::Task<void> storeLocation(UserLocation location);

    IPositionSource &m_source;
    IReverseGeocoder &m_geocoder;
    IKeyValueStore &m_store;
    std::chrono::milliseconds m_timeLimit = kDefaultTimeLimit;
};

// Opens a map search for an address in the system browser.
class NavigationService
{
public:
    // The launcher outlives the service.
    explicit NavigationService(IUrlLauncher &launcher);

    QCoro::Task<bool> navigateToLocation(QString address);
    // The search address: the map service's address, "/maps/search/?api=1&query=" and the encoded address.
    static QUrl searchUrl(const QString &address);

private:
    IUrlLauncher &m_launcher;
};

} // namespace porlu::core
