/*
 * Decides whether a request may carry the account's bearer token: the address must match the
 * file-serving prefix before the installed token source is asked.
 */
#include "core/services/image_cache/own_file_session.h"

#include "porlu/config/service_settings.h"

#include <QStringList>

namespace porlu::core {

namespace {

OwnFileSession::TokenSource &tokenSource()
{
    static OwnFileSession::TokenSource source;
    return source;
}

} // namespace

void OwnFileSession::setTokenSource(TokenSource source)
{
    tokenSource() = std::move(source);
}

bool OwnFileSession::onFileServingPrefix(const QUrl &address)
{
    const QUrl prefix(config::ServiceSettings::fileServingUrl());
    if (!address.isValid() || !prefix.isValid() || !address.userInfo().isEmpty())
        return false;
    // An omitted port counts as the default of the prefix's scheme, so an https prefix without a
    // port matches an address that writes :443.
    const int defaultPort = prefix.scheme().compare(u"https"_qs, Qt::CaseInsensitive) == 0 ? 443 : 80;
    if (address.scheme().compare(prefix.scheme(), Qt::CaseInsensitive) != 0
        || address.host().compare(prefix.host(), Qt::CaseInsensitive) != 0
        || address.port(defaultPort) != prefix.port(defaultPort))
        return false;
    // No "." or ".." segment, written plainly or encoded: no address climbs out of the prefix.
    const QStringList segments = address.path(QUrl::FullyDecoded).split(u'/');
    if (segments.contains(u"."_qs) || segments.contains(u".."_qs))
        return false;
    const QString path = address.path(QUrl::FullyEncoded);
    const QString prefixPath = prefix.path(QUrl::FullyEncoded);
    // The prefix must end in a slash to match at all: with /files/, the path /files/a passes,
    // while /files/ itself and /filesystem/a do not.
    return prefixPath.endsWith(u'/') && path.startsWith(prefixPath) && path.size() > prefixPath.size();
}

std::optional<QByteArray> OwnFileSession::authorizationFor(const QUrl &address)
{
    // Calling an empty std::function would throw, so a missing source means no authorization.
    if (!tokenSource() || !onFileServingPrefix(address))
        return std::nullopt;
    const std::optional<QString> token = tokenSource()();
    if (!token || token->isEmpty())
        return std::nullopt;
    return QByteArray("Bearer ") + token->toUtf8();
}

} // namespace porlu::core
