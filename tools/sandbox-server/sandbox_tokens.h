#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace porlu::sandbox {

struct TokenClaims {
    qint64 userId = 0;
    QString role;
    QString session;
    QString kind; // "access" or "refresh"
    qint64 issuedAt = 0;
    qint64 expiresAt = 0;
    QString tokenId; // made by issue(): each token is unique
};

// Three-part tokens as the client reads them (the "sub", "userId", "role" and "exp" claims), signed
// with HMAC-SHA256 under a key made when the signer is.
class TokenSigner
{
public:
    TokenSigner();

    // A new token id for every call, whatever `claims.tokenId` holds.
    QString issue(const TokenClaims &claims) const;
    // The claims of a token this signer made that has not expired at `nowSecs`; no value otherwise.
    std::optional<TokenClaims> verify(const QString &token, qint64 nowSecs) const;

private:
    QByteArray signature(const QByteArray &signingInput) const;

    QByteArray m_key;
};

} // namespace porlu::sandbox
