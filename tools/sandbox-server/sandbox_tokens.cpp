/*
 * Issues signed tokens and checks them when they come back. Issuing turns header and payload into
 * base64url JSON, joins them with a dot and signs that text; verifying signs the received text
 * again and reads the claims after the two signatures agree. Both depend on the random key drawn
 * at construction, so tokens from a signer with another key are refused.
 */
#include "sandbox_tokens.h"

#include "porlu/api/json_parse.h"

#include <QCryptographicHash>
#include <QList>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

namespace porlu::sandbox {

namespace {

// Shared by encoding and decoding, which must agree. The base64url alphabet has no dot, so dots
// can separate the parts.
constexpr auto kBase64Url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

QByteArray encodePart(const api::Json &value)
{
    return QByteArray::fromStdString(api::dumpJson(value)).toBase64(kBase64Url);
}

} // namespace

TokenSigner::TokenSigner()
{
    m_key.resize(32);
    QRandomGenerator::system()->generate(m_key.begin(), m_key.end());
}

QString TokenSigner::issue(const TokenClaims &claims) const
{
    api::Json header = api::Json::object();
    header["alg"] = "HS256";
    header["typ"] = "JWT";
    api::Json payload = api::Json::object();
    payload["sub"] = QString::number(claims.userId).toStdString();
    payload["userId"] = claims.userId;
    payload["role"] = claims.role.toStdString();
    payload["sid"] = claims.session.toStdString();
    // The payload's "typ" carries the kind of token, while the header's "typ" is the fixed "JWT".
    payload["typ"] = claims.kind.toStdString();
    payload["iat"] = claims.issuedAt;
    payload["exp"] = claims.expiresAt;
    // Two tokens of one account made in one second would otherwise be the same string.
    QByteArray tokenId(16, Qt::Uninitialized);
    QRandomGenerator::system()->generate(tokenId.begin(), tokenId.end());
    payload["jti"] = tokenId.toHex().toStdString();
    const QByteArray signingInput = encodePart(header) + '.' + encodePart(payload);
    return QString::fromLatin1(signingInput + '.' + signature(signingInput).toBase64(kBase64Url));
}

// The kind is returned but not judged: a caller that wants an access token must compare `kind`
// itself.
std::optional<TokenClaims> TokenSigner::verify(const QString &token, qint64 nowSecs) const
{
    const QByteArray bytes = token.toLatin1();
    const QList<QByteArray> parts = bytes.split('.');
    // Oversized tokens are turned away before any hashing.
    if (parts.size() != 3 || token.size() > 4096)
        return std::nullopt;
    const QByteArray signingInput = parts[0] + '.' + parts[1];
    // Without the abort option the decoder skips foreign characters, and several spellings of one
    // signature would pass.
    const auto given = QByteArray::fromBase64Encoding(parts[2], kBase64Url | QByteArray::AbortOnBase64DecodingErrors);
    // Constant-time comparison of the signature, as for any secret.
    const QByteArray expected = signature(signingInput);
    // The sizes must agree before the loop, which indexes the given signature by the expected
    // one's length.
    if (!given || given.decoded.size() != expected.size())
        return std::nullopt;
    int difference = 0;
    for (qsizetype i = 0; i < expected.size(); ++i)
        difference |= expected[i] ^ given.decoded.at(i);
    if (difference != 0)
        return std::nullopt;

    // Decoded after the signature has matched. The header is not read at all, so its "alg" has no
    // say in how the token is checked.
    const auto payloadBytes =
        QByteArray::fromBase64Encoding(parts[1], kBase64Url | QByteArray::AbortOnBase64DecodingErrors);
    if (!payloadBytes)
        return std::nullopt;
    const std::optional<api::Json> payload = api::tryParseJson(payloadBytes.decoded);
    if (!payload || !payload->is_object())
        return std::nullopt;
    const api::Json &p = *payload;
    const auto integer = [&p](const char *key) {
        const auto it = p.find(key);
        return it != p.end() && it->is_number_integer() ? it->get<qint64>() : qint64(0);
    };
    const auto text = [&p](const char *key) {
        const auto it = p.find(key);
        return it != p.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
    };
    TokenClaims claims;
    claims.userId = integer("userId");
    claims.role = text("role");
    claims.session = text("sid");
    claims.kind = text("typ");
    claims.issuedAt = integer("iat");
    claims.expiresAt = integer("exp");
    claims.tokenId = text("jti");
    // The expiry second itself is too late: with "exp" 1000 a token passes at 999 and fails at
    // 1000. A missing "exp" reads as 0 and so counts as expired.
    if (claims.expiresAt <= nowSecs)
        return std::nullopt;
    return claims;
}

QByteArray TokenSigner::signature(const QByteArray &signingInput) const
{
    return QMessageAuthenticationCode::hash(signingInput, m_key, QCryptographicHash::Sha256);
}

} // namespace porlu::sandbox
