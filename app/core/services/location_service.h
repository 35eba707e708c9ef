#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

class QGeoPositionInfoSource;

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

struct GeoPosition {
    double latitude = 0;
    double longitude = 0;
};

enum class LocationPermission {
    Granted,
    Denied,
    DeniedForever
};

// The platform's position. Behind an interface so tests use a source they drive.
class IPositionSource
{
public:
    virtual ~IPositionSource() = default;
    virtual LocationPermission checkPermission() = 0;
    virtual QCoro::Task<LocationPermission> requestPermission() = 0;
    // False where the platform has no position source at all.
    virtual bool isLocationServiceEnabled() = 0;
    // Starts one high-accuracy request and calls `done` at most once: the position, or no value when the
    // source failed. The caller holds the time limit and calls cancel() when it gives up.
    virtual void requestPosition(std::chrono::milliseconds timeLimit,
                                 std::function<void(std::optional<GeoPosition>)> done) = 0;
    virtual void cancel() = 0;
    virtual std::optional<GeoPosition> lastKnownPosition() = 0;
};

// Qt Positioning's default source. The desktop has no permission prompt, so permission counts as granted;
// a machine without any positioning plugin reports the location service as off.
class QtPositionSource final
    : public QObject
    , public IPositionSource
{
    Q_OBJECT

public:
    explicit QtPositionSource(QObject *parent = nullptr);
    ~QtPositionSource() override;

    LocationPermission checkPermission() override;
    QCoro::Task<LocationPermission> requestPermission() override;
    bool isLocationServiceEnabled() override;
    void requestPosition(std::chrono::milliseconds timeLimit,
                         std::function<void(std::optional<GeoPosition>)> done) override;
    void cancel() override;
    std::optional<GeoPosition> lastKnownPosition() override;

private:
    QGeoPositionInfoSource *source();
    void finish(std::optional<GeoPosition> position);

    QGeoPositionInfoSource *m_source = nullptr;
    bool m_sourceLooked = false;
    std::function<void(std::optional<GeoPosition>)> m_done;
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
