#pragma once

#include <QDateTime>
#include <QString>

#include <nlohmann/json.hpp>

#include <chrono>
#include <optional>

namespace porlu::core {

// Reads the claims of an access token on the client. The signature is not verified: the server
// does that; the client only needs the expiry, the user id and the role. Nothing here throws, and
// no token text is ever logged.
//
// Every operation that depends on the current time has an overload taking the current UTC time,
// so callers with their own clock (and tests) decide what "now" is.
class JwtTokenService
{
public:
    JwtTokenService() = delete;

    static constexpr std::chrono::seconds kExpiringSoonThreshold{300};

    // The payload's claims (a JSON object), or none for a malformed token.
    static std::optional<nlohmann::ordered_json> parseTokenPayload(const QString &token);

    // The "exp" claim as an instant in UTC.
    static std::optional<QDateTime> getTokenExpiration(const QString &token);

    // Expiry minus now; negative once expired.
    static std::optional<std::chrono::milliseconds> getTokenRemainingTime(const QString &token);
    static std::optional<std::chrono::milliseconds> getTokenRemainingTime(const QString &token,
                                                                          const QDateTime &nowUtc);

    // True also when no expiry can be read.
    static bool isTokenExpired(const QString &token);
    static bool isTokenExpired(const QString &token, const QDateTime &nowUtc);

    // False only when more than five minutes remain.
    static bool isTokenExpiringSoon(const QString &token);
    static bool isTokenExpiringSoon(const QString &token, const QDateTime &nowUtc);

    // Three parts and a readable expiry that has not passed.
    static bool isTokenValid(const QString &token);
    static bool isTokenValid(const QString &token, const QDateTime &nowUtc);

    static std::optional<QString> getUserIdFromToken(const QString &token);
    static std::optional<QString> getUserRoleFromToken(const QString &token);

    // Diagnostics, keys in a fixed order (see the .cpp).
    static nlohmann::ordered_json getTokenInfo(const QString &token);
    static nlohmann::ordered_json getTokenInfo(const QString &token, const QDateTime &nowUtc);
};

} // namespace porlu::core
