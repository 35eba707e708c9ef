/*
 * Reads the claims in the middle segment of a JSON Web Token and answers questions about expiry,
 * user and role. They all rest on parseTokenPayload, which logs a failed decode and returns
 * nothing; the expiry questions go on through expiryMs, whose range errors the public methods
 * catch and log. No state is kept between calls, so each question decodes the token again.
 * Questions that depend on the present moment have an overload taking the time, and their short
 * forms pass the UTC clock.
 */
#include "core/services/jwt_token_service.h"

#include "porlu/api/json_parse.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <QStringDecoder>

#include <cstdint>
#include <limits>
#include <stdexcept>

namespace porlu::core {

namespace {

Q_LOGGING_CATEGORY(lcJwt, "JwtTokenService")

using Json = nlohmann::ordered_json;
using std::chrono::milliseconds;

// The widest instant the client accepts, in milliseconds either side of the epoch (100 million days).
constexpr std::int64_t kMaxEpochMs = 8'640'000'000'000'000;

QDateTime nowUtc()
{
    return QDateTime::currentDateTimeUtc();
}

// The text form of a claim: strings as they are, anything else as its JSON text (42 -> "42").
QString claimText(const Json &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

// Names are tried in the order given and a null claim counts as absent: with "sub" null and "id"
// 42, the user lookup yields "42". An empty string is not null, so it ends the search.
std::optional<QString> firstClaim(const Json &payload, std::initializer_list<const char *> names)
{
    for (const char *name : names) {
        const auto it = payload.find(name);
        if (it != payload.end() && !it->is_null())
            return claimText(*it);
    }
    return std::nullopt;
}

// Each rejected step leaves as an exception, which parseTokenPayload turns into a log entry and an
// empty result.
Json payloadOrThrow(const QString &token)
{
    const QStringList parts = token.split(u'.');
    if (parts.size() != 3)
        throw std::invalid_argument("Invalid JWT token format");

    QByteArray encoded = parts[1].toLatin1();
    // Base64 turns three bytes into four characters, so a length without padding can leave a
    // remainder of 2 or 3, but never 1.
    if (encoded.size() % 4 == 1)
        throw std::invalid_argument("invalid Base64 length");
    // Restores padding that the token left out: 10 characters gain two '=' and become 12.
    while (encoded.size() % 4 != 0)
        encoded.append('=');
    // The URL alphabet has '-' and '_' in place of '+' and '/'. Without the abort option, Qt would
    // skip stray characters and return altered bytes.
    const auto decoded = QByteArray::fromBase64Encoding(encoded, QByteArray::Base64UrlEncoding
                                                                     | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        throw std::invalid_argument("invalid Base64");

    QStringDecoder toUtf16(QStringDecoder::Utf8);
    const QString text = toUtf16(decoded.decoded);
    // Decoding runs when the result becomes a QString, so the error flag can be read only after
    // that conversion.
    if (toUtf16.hasError())
        throw std::invalid_argument("invalid UTF-8");

    Json payload = porlu::api::parseJson(text); // throws on malformed or too deep JSON
    if (!payload.is_object())
        throw std::invalid_argument("payload is not a JSON object");
    return payload;
}

// Expiry in ms since the epoch; none without a usable "exp"; throws when out of range.
std::optional<std::int64_t> expiryMs(const QString &token)
{
    const auto payload = JwtTokenService::parseTokenPayload(token);
    if (!payload)
        return std::nullopt;
    const auto it = payload->find("exp");
    if (it == payload->end())
        return std::nullopt;

    bool ok = false;
    // Going through text accepts both the number 1700000000 and the string "1700000000". A null or
    // a fraction such as 1700000000.5 does not convert and counts as no expiry.
    const qlonglong seconds = claimText(*it).toLongLong(&ok);
    if (!ok) {
        // A JSON integer too large for 64 bits is out of range rather than "not an integer".
        if (it->is_number_unsigned())
            throw std::out_of_range("expiry out of range");
        return std::nullopt;
    }
    // The bounds are compared in seconds, before the multiplication below, so that product cannot
    // overflow. The limit of 8'640'000'000'000 seconds is itself accepted on either side.
    if (seconds > kMaxEpochMs / 1000 || seconds < -kMaxEpochMs / 1000)
        throw std::out_of_range("expiry out of range");
    return seconds * 1000;
}

// An empty result means no expiry could be read, a negative one that the expiry has passed; an
// expiry out of range still throws.
std::optional<milliseconds> remainingOrThrow(const QString &token, const QDateTime &now)
{
    const auto expiry = expiryMs(token);
    if (!expiry)
        return std::nullopt;
    return milliseconds(*expiry - now.toMSecsSinceEpoch());
}

// Floor modulo: minutes and seconds of the formatted duration are always 0 to 59.
std::int64_t floorMod(std::int64_t value, std::int64_t divisor)
{
    // In C++ the remainder takes the sign of the dividend: -5 % 60 is -5, which becomes 55 here.
    const std::int64_t r = value % divisor;
    return r < 0 ? r + divisor : r;
}

} // namespace

std::optional<Json> JwtTokenService::parseTokenPayload(const QString &token)
{
    // A wrong number of segments is logged as a warning only; failures further into the decoding
    // are logged as critical.
    if (token.count(u'.') != 2) {
        qCWarning(lcJwt) << "Invalid JWT token format";
        return std::nullopt;
    }
    try {
        return payloadOrThrow(token);
    } catch (const std::exception &e) {
        qCCritical(lcJwt).noquote() << u"Failed to parse JWT token payload: "_qs + logTextOf(e);
    }
    return std::nullopt;
}

std::optional<QDateTime> JwtTokenService::getTokenExpiration(const QString &token)
{
    try {
        const auto ms = expiryMs(token);
        if (!ms)
            return std::nullopt;
        return QDateTime::fromMSecsSinceEpoch(*ms, Qt::UTC);
    } catch (const std::exception &e) {
        qCCritical(lcJwt).noquote() << u"Failed to get token expiration: "_qs + logTextOf(e);
    }
    return std::nullopt;
}

std::optional<milliseconds> JwtTokenService::getTokenRemainingTime(const QString &token)
{
    return getTokenRemainingTime(token, nowUtc());
}

std::optional<milliseconds> JwtTokenService::getTokenRemainingTime(const QString &token, const QDateTime &now)
{
    try {
        return remainingOrThrow(token, now);
    } catch (const std::exception &e) {
        qCCritical(lcJwt).noquote() << u"Failed to get token remaining time: "_qs + logTextOf(e);
    }
    return std::nullopt;
}

bool JwtTokenService::isTokenExpired(const QString &token)
{
    return isTokenExpired(token, nowUtc());
}

bool JwtTokenService::isTokenExpired(const QString &token, const QDateTime &now)
{
    try {
        const auto remaining = remainingOrThrow(token, now);
        // A token without a readable expiry counts as expired. With exactly 0 ms left it is not
        // expired yet.
        return !remaining || remaining->count() < 0;
    } catch (const std::exception &e) {
        qCCritical(lcJwt).noquote() << u"Failed to check if token is expired: "_qs + logTextOf(e);
    }
    // Reached when the expiry is out of range, so even one far in the future is reported as
    // expired.
    return true;
}

bool JwtTokenService::isTokenExpiringSoon(const QString &token)
{
    return isTokenExpiringSoon(token, nowUtc());
}

bool JwtTokenService::isTokenExpiringSoon(const QString &token, const QDateTime &now)
{
    try {
        const auto remaining = remainingOrThrow(token, now);
        // The threshold itself already counts as soon, and so does a token without a readable
        // expiry.
        return !remaining || *remaining <= kExpiringSoonThreshold;
    } catch (const std::exception &e) {
        qCCritical(lcJwt).noquote() << u"Failed to check if token is expiring soon: "_qs + logTextOf(e);
    }
    return true;
}

bool JwtTokenService::isTokenValid(const QString &token)
{
    return isTokenValid(token, nowUtc());
}

bool JwtTokenService::isTokenValid(const QString &token, const QDateTime &now)
{
    try {
        // Testing the shape first lets an empty or misshapen token return false without the
        // warning that parsing would log.
        if (token.isEmpty() || token.count(u'.') != 2)
            return false;
        return !isTokenExpired(token, now);
    } catch (const std::exception &e) {
        qCCritical(lcJwt).noquote() << u"Failed to validate token: "_qs + logTextOf(e);
    }
    return false;
}

std::optional<QString> JwtTokenService::getUserIdFromToken(const QString &token)
{
    try {
        const auto payload = parseTokenPayload(token);
        if (payload)
            return firstClaim(*payload, {"user_id", "userId", "sub", "id"});
    } catch (const std::exception &e) {
        qCCritical(lcJwt).noquote() << u"Failed to get user ID from token: "_qs + logTextOf(e);
    }
    return std::nullopt;
}

std::optional<QString> JwtTokenService::getUserRoleFromToken(const QString &token)
{
    try {
        const auto payload = parseTokenPayload(token);
        if (payload)
            return firstClaim(*payload, {"role", "user_role", "userRole"});
    } catch (const std::exception &e) {
        qCCritical(lcJwt).noquote() << u"Failed to get user role from token: "_qs + logTextOf(e);
    }
    return std::nullopt;
}

Json JwtTokenService::getTokenInfo(const QString &token)
{
    return getTokenInfo(token, nowUtc());
}

// One time is passed to all the checks, so their answers describe the same moment. An undecodable
// token does not reach the catch below: the helpers return nothing, and the report says not valid,
// expired and expiring soon, with null in the other fields.
Json JwtTokenService::getTokenInfo(const QString &token, const QDateTime &now)
{
    const auto textOrNull = [](const std::optional<QString> &text) {
        return text ? Json(text->toStdString()) : Json(nullptr);
    };
    try {
        Json info = Json::object();
        info["isValid"] = isTokenValid(token, now);
        info["isExpired"] = isTokenExpired(token, now);
        info["isExpiringSoon"] = isTokenExpiringSoon(token, now);

        const auto expiry = getTokenExpiration(token);
        info["expirationTime"] = expiry ? Json(expiry->toString(Qt::ISODateWithMs).toStdString()) : Json(nullptr);

        const auto remaining = getTokenRemainingTime(token, now);
        if (remaining) {
            const std::int64_t ms = remaining->count();
            info["remainingTime"] = ms / 1000;
            // For 3'725'000 ms the hours are 1, the 62 minutes reduce to 2 and the 3725 seconds
            // reduce to 5, giving "1h 2m 5s". Hours are not carried into days.
            const std::int64_t hours = ms / 3'600'000;
            const std::int64_t minutes = floorMod(ms / 60'000, 60);
            const std::int64_t seconds = floorMod(ms / 1000, 60);
            info["remainingTimeFormatted"] =
                QStringLiteral("%1h %2m %3s").arg(hours).arg(minutes).arg(seconds).toStdString();
        } else {
            info["remainingTime"] = nullptr;
            info["remainingTimeFormatted"] = nullptr;
        }

        info["userId"] = textOrNull(getUserIdFromToken(token));
        info["role"] = textOrNull(getUserRoleFromToken(token));

        const auto payload = parseTokenPayload(token);
        if (payload) {
            Json keys = Json::array();
            // Only the names of the claims are listed, in the token's own order, which
            // ordered_json keeps.
            for (const auto &item : payload->items())
                keys.push_back(item.key());
            info["payloadKeys"] = std::move(keys);
        } else {
            info["payloadKeys"] = nullptr;
        }
        return info;
    } catch (const std::exception &e) {
        const LogText error = logTextOf(e);
        qCCritical(lcJwt).noquote() << u"Failed to get token info: "_qs + error;
        Json failed = Json::object();
        // The report carries this fixed text, and the exception's own message goes to the log
        // alone. The new object replaces whatever had been filled in before the failure.
        failed["error"] = "the token could not be read";
        failed["isValid"] = false;
        return failed;
    }
}

} // namespace porlu::core
