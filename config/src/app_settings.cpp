/*
 * Resolves the two marketplace addresses anew at each call, so a changed override or environment
 * variable takes effect at the next read. The setters only store the text; trimming and removal of
 * trailing slashes happen in the getters. A blank value at one level falls through to the next,
 * ending at the build-time default.
 */
#include "porlu/config/app_settings.h"

#include <QtGlobal>

#ifndef PORLU_DEFAULT_API_BASE_URL
#define PORLU_DEFAULT_API_BASE_URL "https://api.porlumarket.com/api"
#endif
#ifndef PORLU_DEFAULT_WEB_SITE_URL
#define PORLU_DEFAULT_WEB_SITE_URL "https://porlumarket.com"
#endif

namespace porlu::config {

namespace {

// A local static is built on first use, so the setter works however early it is called.
std::optional<QString> &apiBaseOverride()
{
    static std::optional<QString> value;
    return value;
}

std::optional<QString> &webSiteOverride()
{
    static std::optional<QString> value;
    return value;
}

QString withoutTrailingSlash(QString url)
{
    while (url.endsWith(u'/'))
        url.chop(1);
    return url;
}

} // namespace

QString AppSettings::apiBaseUrl()
{
    if (const auto &url = apiBaseOverride(); url && !url->trimmed().isEmpty())
        return withoutTrailingSlash(url->trimmed());
    const QString fromEnvironment = qEnvironmentVariable("PORLU_API_BASE_URL").trimmed();
    if (!fromEnvironment.isEmpty())
        return withoutTrailingSlash(fromEnvironment);
    return withoutTrailingSlash(QStringLiteral(PORLU_DEFAULT_API_BASE_URL));
}

void AppSettings::setApiBaseUrl(std::optional<QString> url)
{
    apiBaseOverride() = std::move(url);
}

QString AppSettings::webSiteUrl()
{
    if (const auto &url = webSiteOverride(); url && !url->trimmed().isEmpty())
        return withoutTrailingSlash(url->trimmed());
    const QString fromEnvironment = qEnvironmentVariable("PORLU_WEB_SITE_URL").trimmed();
    if (!fromEnvironment.isEmpty())
        return withoutTrailingSlash(fromEnvironment);
    return withoutTrailingSlash(QStringLiteral(PORLU_DEFAULT_WEB_SITE_URL));
}

void AppSettings::setWebSiteUrl(std::optional<QString> url)
{
    webSiteOverride() = std::move(url);
}

} // namespace porlu::config
