/*
 * Works out the web site address afresh on each webSiteUrl call: an override or environment value
 * that is blank after trimming counts as unset, and trailing slashes are cut.
 */
#include "core/app/app_settings.h"

#include <QtGlobal>

#ifndef PORLU_DEFAULT_WEB_SITE_URL
#define PORLU_DEFAULT_WEB_SITE_URL "https://porlumarket.com"
#endif

namespace porlu::core {

namespace {

std::optional<QString> &webSiteOverride()
{
    // Built on first use and handed out by reference, so setWebSiteUrl writes the very object
    // webSiteUrl reads.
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

} // namespace porlu::core
