#pragma once

#include <QCoroTask>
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
    explicit HttpReverseGeocoder(QString baseUrl, std::chrono::milliseconds timeLimit = std::chrono::seconds(10));
    ~HttpReverseGeocoder() override;

    QCoro::Task<std::optional<GeocodedPlace>> reverseGeocode(double latitude, double longitude) override;

    // The place in a jsonv2 answer; no value when it names nothing. Raises on malformed JSON.
    static std::optional<GeocodedPlace> parseReply(const QByteArray &body);

private:
    QString m_baseUrl;
    std::chrono::milliseconds m_timeLimit;
    std::unique_ptr<QNetworkAccessManager> m_network;
};

} // namespace porlu::core
