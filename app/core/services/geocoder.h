#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace porlu::core {

// What a reverse geocoder tells about a position.
struct GeocodedPlace {
    std::optional<QString> address;
    std::optional<QString> city;
    std::optional<QString> district;
    // Where the place is; a forward lookup gives both.
    std::optional<double> latitude;
    std::optional<double> longitude;
};

// The configured geocoder's usage policy: at most one request per interval, shared by its forward and
// reverse lookups. A caller waits for its turn.
class GeocoderRateLimiter
{
public:
    explicit GeocoderRateLimiter(std::chrono::milliseconds interval = std::chrono::seconds(1));
    QCoro::Task<void> acquire();
    std::chrono::milliseconds interval() const { return m_interval; }

private:
    std::chrono::milliseconds m_interval;
    std::optional<std::chrono::steady_clock::time_point> m_next;
};

class IReverseGeocoder
{
public:
    virtual ~IReverseGeocoder() = default;
    // No value when nothing is known about the position; raises on a failure of the lookup.
    virtual QCoro::Task<std::optional<GeocodedPlace>> reverseGeocode(double latitude, double longitude) = 0;
};

// The desktop platform has no geocoder of its own: every lookup gives no place.
class NoReverseGeocoder final : public IReverseGeocoder
{
public:
    QCoro::Task<std::optional<GeocodedPlace>> reverseGeocode(double latitude, double longitude) override;
};

// A geocoder with Nominatim's interface: GET <base>/reverse?format=jsonv2&lat=..&lon=.. Each lookup has
// a time limit.
class HttpReverseGeocoder final : public IReverseGeocoder
{
public:
    // Without a limiter the geocoder gets one of its own.
    explicit HttpReverseGeocoder(QString baseUrl, std::chrono::milliseconds timeLimit = std::chrono::seconds(10),
                                 std::shared_ptr<GeocoderRateLimiter> limiter = {});
    ~HttpReverseGeocoder() override;

    QCoro::Task<std::optional<GeocodedPlace>> reverseGeocode(double latitude, double longitude) override;

    // The place in a jsonv2 answer; no value when it names nothing. Raises on malformed JSON.
    static std::optional<GeocodedPlace> parseReply(const QByteArray &body);

private:
    QString m_baseUrl;
    std::chrono::milliseconds m_timeLimit;
    std::shared_ptr<GeocoderRateLimiter> m_limiter;
    std::unique_ptr<QNetworkAccessManager> m_network;
};

class IForwardGeocoder
{
public:
    virtual ~IForwardGeocoder() = default;
    // The places an address text names, best first; an empty list when nothing is known. Raises on a failure
    // of the lookup.
    virtual QCoro::Task<QList<GeocodedPlace>> forwardGeocode(QString text) = 0;
};

// The desktop platform has no geocoder of its own: every lookup finds nothing.
class NoForwardGeocoder final : public IForwardGeocoder
{
public:
    QCoro::Task<QList<GeocodedPlace>> forwardGeocode(QString text) override;
};

// Nominatim's search: GET <base>/search?format=jsonv2&q=..&limit=5, the display names in the catalogue's
// current language. Each lookup has a time limit.
class HttpForwardGeocoder final : public IForwardGeocoder
{
public:
    static constexpr int kLimit = 5;

    explicit HttpForwardGeocoder(QString baseUrl, std::chrono::milliseconds timeLimit = std::chrono::seconds(10),
                                 std::shared_ptr<GeocoderRateLimiter> limiter = {});
    ~HttpForwardGeocoder() override;

    QCoro::Task<QList<GeocodedPlace>> forwardGeocode(QString text) override;

    // The places of a jsonv2 search answer (entries without a position are left out). Raises on malformed
    // JSON or an answer that is not a list.
    static QList<GeocodedPlace> parseReply(const QByteArray &body);

private:
    QString m_baseUrl;
    std::chrono::milliseconds m_timeLimit;
    std::shared_ptr<GeocoderRateLimiter> m_limiter;
    std::unique_ptr<QNetworkAccessManager> m_network;
};

} // namespace porlu::core
