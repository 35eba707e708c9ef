#include "core/services/geocoder.h"

#include "porlu/api/errors.h"
#include "porlu/api/json_parse.h"

#include <nlohmann/json.hpp>

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>
#include <QUrlQuery>

#include <stdexcept>

namespace porlu::core {

namespace {

std::optional<QString> textMember(const nlohmann::ordered_json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return std::nullopt;
    QString text = QString::fromStdString(it->get<std::string>()).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

std::optional<QString> firstOf(const nlohmann::ordered_json &object, std::initializer_list<const char *> keys)
{
    for (const char *key : keys)
        if (auto text = textMember(object, key))
            return text;
    return std::nullopt;
}

} // namespace

QCoro::Task<std::optional<GeocodedPlace>> NoReverseGeocoder::reverseGeocode(double, double)
{
    co_return std::nullopt;
}

HttpReverseGeocoder::HttpReverseGeocoder(QString baseUrl, std::chrono::milliseconds timeLimit)
    : m_baseUrl(std::move(baseUrl))
    , m_timeLimit(timeLimit)
    , m_network(std::make_unique<QNetworkAccessManager>())
{
    while (m_baseUrl.endsWith(u'/'))
        m_baseUrl.chop(1);
}

HttpReverseGeocoder::~HttpReverseGeocoder() = default;

std::optional<GeocodedPlace> HttpReverseGeocoder::parseReply(const QByteArray &body)
{
    const auto parsed = api::tryParseJson(body);
    if (!parsed)
        throw api::FormatException(QStringLiteral("The geocoder's answer is not JSON"));
    const auto &json = *parsed;
    if (!json.is_object() || json.contains("error"))
        return std::nullopt;
    GeocodedPlace place;
    place.address = textMember(json, "display_name");
    const auto address = json.find("address");
    if (address != json.end() && address->is_object()) {
        place.city = firstOf(*address, {"city", "county", "town", "state"});
        place.district = firstOf(*address, {"city_district", "district", "suburb", "town", "village"});
        if (place.district == place.city)
            place.district.reset();
    }
    if (!place.address && !place.city && !place.district)
        return std::nullopt;
    return place;
}

QCoro::Task<std::optional<GeocodedPlace>> HttpReverseGeocoder::reverseGeocode(double latitude, double longitude)
{
    QUrl url(m_baseUrl + u"/reverse"_qs);
    if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https"))
        throw std::runtime_error("The geocoder's address is not an http or https address");
    QUrlQuery query;
    query.addQueryItem(u"format"_qs, u"jsonv2"_qs);
    query.addQueryItem(u"lat"_qs, QString::number(latitude, 'f', 7));
    query.addQueryItem(u"lon"_qs, QString::number(longitude, 'f', 7));
    query.addQueryItem(u"accept-language"_qs, u"zh-TW"_qs);
    url.setQuery(query);

    QNetworkRequest request(url);
    request.setRawHeader("User-Agent", "PorluMarket-App");
    request.setRawHeader("Accept", "application/json");
    request.setTransferTimeout(int(m_timeLimit.count()));
    QNetworkReply *reply = m_network->get(request);
    const QPointer<QNetworkReply> guard(reply);
    co_await reply;
    if (!guard)
        throw std::runtime_error("The geocoder request was aborted");
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status != 200)
        throw std::runtime_error(
            (u"Geocoder request failed: "_qs + QString::number(status) + u" "_qs + reply->errorString()).toStdString());
    std::optional<GeocodedPlace> place = parseReply(reply->readAll());
    co_return place;
}

} // namespace porlu::core
