/*
 * Turns positions into place names, and address texts into places, by querying an HTTP geocoder;
 * the No… variants answer empty without any request. A lookup builds its address on the configured
 * base, waits for its turn at the limiter, fetches the body and hands it to a static parseReply,
 * which needs no network. Lookups that share a limiter are spaced against each other. Bad
 * addresses, failed requests and malformed answers are thrown, while a well-formed answer that
 * names nothing usable gives an empty result.
 */
#include "core/services/geocoder.h"

#include "porlu/api/errors.h"
#include "porlu/api/json_parse.h"
#include "porlu/api/reply_wait.h"

#include "localizations_scope.h"

#include <nlohmann/json.hpp>

#include <QCoroTimer>

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>
#include <QUrlQuery>

#include <cmath>
#include <stdexcept>

namespace porlu::core {

namespace {

// A missing member, one that is not a string and one that is blank all give no value, so callers
// have a single case to test.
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

// The order of the keys is the order of preference. With {"city": " ", "county": "X"} and city
// listed first the result is X, because a blank text counts as absent.
std::optional<QString> firstOf(const nlohmann::ordered_json &object, std::initializer_list<const char *> keys)
{
    for (const char *key : keys)
        if (auto text = textMember(object, key))
            return text;
    return std::nullopt;
}

QString withoutTrailingSlash(QString url)
{
    while (url.endsWith(u'/'))
        url.chop(1);
    return url;
}

// Guarantees a non-null limiter, which fetch dereferences unchecked. Two geocoders built without
// one are not spaced against each other.
std::shared_ptr<GeocoderRateLimiter> orOwnLimiter(std::shared_ptr<GeocoderRateLimiter> limiter)
{
    return limiter ? std::move(limiter) : std::make_shared<GeocoderRateLimiter>();
}

// One GET of the geocoder, after waiting for the limiter's turn; the body of a 200 answer.
QCoro::Task<QByteArray> fetch(QNetworkAccessManager *network, std::shared_ptr<GeocoderRateLimiter> limiter, QUrl url,
                              std::chrono::milliseconds timeLimit)
{
    // The turn comes before the request is made, so time spent queueing does not count against the
    // time limit. The limiter is kept alive by this coroutine's own copy of the pointer, but the
    // network manager is not: the geocoder must outlive its lookups.
    co_await limiter->acquire();
    QNetworkRequest request(url);
    request.setRawHeader("User-Agent", "PorluMarket-App");
    request.setRawHeader("Accept", "application/json");
    request.setTransferTimeout(int(timeLimit.count()));
    api::LaterOwned<QNetworkReply> reply(network->get(request));
    if (co_await api::waitForReply(reply.get()) == api::ReplyEnd::gone) {
        // Ownership is given up before the throw, so unwinding does not dispose of a reply that
        // has been reported gone.
        reply.release();
        throw std::runtime_error("The geocoder request was aborted");
    }
    // Without an HTTP answer the attribute is empty and reads as 0, which is then the number shown
    // in the error text.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status != 200)
        throw std::runtime_error(
            (u"Geocoder request failed: "_qs + QString::number(status) + u" "_qs + reply->errorString()).toStdString());
    co_return reply->readAll();
}

QUrl endpoint(const QString &baseUrl, const QString &path)
{
    // An empty base leaves just the path, which QUrl accepts as a relative address; the scheme
    // test is what rejects it.
    QUrl url(baseUrl + path);
    if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https"))
        throw std::runtime_error("The geocoder's address is not an http or https address");
    return url;
}

// Takes a JSON number or a number written as text, so "25.0330" gives 25.033. With a limit of 90,
// "91" gives no value, as do null and booleans.
std::optional<double> coordinateMember(const nlohmann::ordered_json &object, const char *key, double limit)
{
    const auto it = object.find(key);
    if (it == object.end())
        return std::nullopt;
    double value = 0;
    if (it->is_number()) {
        value = it->get<double>();
    } else if (it->is_string()) {
        bool ok = false;
        value = QString::fromStdString(it->get<std::string>()).trimmed().toDouble(&ok);
        if (!ok)
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    if (!std::isfinite(value) || std::abs(value) > limit)
        return std::nullopt;
    return value;
}

} // namespace

GeocoderRateLimiter::GeocoderRateLimiter(std::chrono::milliseconds interval)
    : m_interval(interval)
{}

// Each caller reserves its slot before it first suspends, so coroutines on one thread cannot take
// the same one. With an interval of 1000 ms, three calls at time 0 get the slots 0, 1000 and 2000.
// Idle time is not saved up: a later call at 5000 gets 5000 and moves the next slot to 6000.
QCoro::Task<void> GeocoderRateLimiter::acquire()
{
    auto now = std::chrono::steady_clock::now();
    const auto slot = m_next && *m_next > now ? *m_next : now;
    m_next = slot + m_interval;
    // A coarse timer may fire a little early, so wait again until the turn has really come.
    while (now < slot) {
        // Rounded up, because a remainder of 0.4 ms cut to 0 would make the loop spin without
        // really waiting.
        co_await QCoro::sleepFor(std::chrono::ceil<std::chrono::milliseconds>(slot - now));
        now = std::chrono::steady_clock::now();
    }
}

QCoro::Task<std::optional<GeocodedPlace>> NoReverseGeocoder::reverseGeocode(double, double)
{
    co_return std::nullopt;
}

HttpReverseGeocoder::HttpReverseGeocoder(QString baseUrl, std::chrono::milliseconds timeLimit,
                                         std::shared_ptr<GeocoderRateLimiter> limiter)
    : m_baseUrl(withoutTrailingSlash(std::move(baseUrl)))
    , m_timeLimit(timeLimit)
    , m_limiter(orOwnLimiter(std::move(limiter)))
    , m_network(std::make_unique<QNetworkAccessManager>())
{}

// Defined here because the header only forward-declares QNetworkAccessManager, and unique_ptr
// needs the complete type to delete it.
HttpReverseGeocoder::~HttpReverseGeocoder() = default;

std::optional<GeocodedPlace> HttpReverseGeocoder::parseReply(const QByteArray &body)
{
    const auto parsed = api::tryParseJson(body);
    if (!parsed)
        throw api::FormatException(QStringLiteral("The geocoder's answer is not JSON"));
    const auto &json = *parsed;
    // An answer with an "error" member counts as nothing known rather than as a failure, whatever
    // the error says.
    if (!json.is_object() || json.contains("error"))
        return std::nullopt;
    GeocodedPlace place;
    place.address = textMember(json, "display_name");
    const auto address = json.find("address");
    if (address != json.end() && address->is_object()) {
        // "town" is in both lists, so {"town": "A"} yields A as city and as district, and the
        // district is then dropped instead of showing the name twice.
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
    QUrl url = endpoint(m_baseUrl, u"/reverse"_qs);
    QUrlQuery query;
    query.addQueryItem(u"format"_qs, u"jsonv2"_qs);
    // Fixed notation keeps small values out of exponent form: 0.00001 is sent as 0.0000100, not as
    // 1e-05.
    query.addQueryItem(u"lat"_qs, QString::number(latitude, 'f', 7));
    query.addQueryItem(u"lon"_qs, QString::number(longitude, 'f', 7));
    query.addQueryItem(u"accept-language"_qs, u"zh-TW"_qs);
    url.setQuery(query);
    const QByteArray body = co_await fetch(m_network.get(), m_limiter, url, m_timeLimit);
    co_return parseReply(body);
}

QCoro::Task<QList<GeocodedPlace>> NoForwardGeocoder::forwardGeocode(QString)
{
    co_return QList<GeocodedPlace>{};
}

HttpForwardGeocoder::HttpForwardGeocoder(QString baseUrl, std::chrono::milliseconds timeLimit,
                                         std::shared_ptr<GeocoderRateLimiter> limiter)
    : m_baseUrl(withoutTrailingSlash(std::move(baseUrl)))
    , m_timeLimit(timeLimit)
    , m_limiter(orOwnLimiter(std::move(limiter)))
    , m_network(std::make_unique<QNetworkAccessManager>())
{}

HttpForwardGeocoder::~HttpForwardGeocoder() = default;

QList<GeocodedPlace> HttpForwardGeocoder::parseReply(const QByteArray &body)
{
    const auto parsed = api::tryParseJson(body);
    if (!parsed)
        throw api::FormatException(QStringLiteral("The geocoder's answer is not JSON"));
    const auto &json = *parsed;
    // Unlike in a reverse lookup, an error object raises here, since it is not a list.
    if (!json.is_array())
        throw api::FormatException(QStringLiteral("The geocoder's search answer is not a list"));
    QList<GeocodedPlace> places;
    for (const auto &entry : json) {
        if (!entry.is_object())
            continue;
        GeocodedPlace place;
        place.latitude = coordinateMember(entry, "lat", 90);
        place.longitude = coordinateMember(entry, "lon", 180);
        place.address = textMember(entry, "display_name");
        // Position and display name are both required; an entry lacking either is skipped without
        // failing the rest.
        if (!place.latitude || !place.longitude || !place.address)
            continue;
        const auto address = entry.find("address");
        if (address != entry.end() && address->is_object()) {
            place.city = firstOf(*address, {"city", "county", "town", "state"});
            place.district = firstOf(*address, {"city_district", "district", "suburb", "town", "village"});
            if (place.district == place.city)
                place.district.reset();
        }
        places.append(std::move(place));
        // Caps the result even if the server sends more than was asked for. Skipped entries do not
        // count towards the limit.
        if (places.size() == kLimit)
            break;
    }
    return places;
}

QCoro::Task<QList<GeocodedPlace>> HttpForwardGeocoder::forwardGeocode(QString text)
{
    QUrl url = endpoint(m_baseUrl, u"/search"_qs);
    QUrlQuery query;
    query.addQueryItem(u"format"_qs, u"jsonv2"_qs);
    // Fully encoded, so "&", "+" and "=" in the text stay part of it.
    query.addQueryItem(u"q"_qs, QString::fromLatin1(QUrl::toPercentEncoding(text)));
    query.addQueryItem(u"limit"_qs, QString::number(kLimit));
    // A locale name such as pt_BR becomes the language tag pt-BR.
    QString language = l10n::catalogue().localeName();
    query.addQueryItem(u"accept-language"_qs, language.replace(u'_', u'-'));
    url.setQuery(query);
    const QByteArray body = co_await fetch(m_network.get(), m_limiter, url, m_timeLimit);
    co_return parseReply(body);
}

} // namespace porlu::core
