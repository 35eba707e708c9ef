/*
 * Builds the request headers for picture downloads: a fixed set for every address, widened with
 * origin, referer and fetch-metadata headers when the address matches the configured
 * object-storage host. The service holds no state of its own; host and site address are read from
 * the settings on each call.
 */
#include "core/services/image_cache/oracle_image_service.h"

#include "porlu/config/app_settings.h"
#include "porlu/config/service_settings.h"

#include <QUrl>

namespace porlu::core {

OracleImageService &OracleImageService::instance()
{
    static OracleImageService service;
    return service;
}

bool OracleImageService::isOracleImageUrl(const QString &url) const
{
    const QString host = config::ServiceSettings::objectStorageHost();
    // The host is tested for emptiness first because every string contains the empty string.
    return !host.isEmpty() && url.contains(host);
}

QMap<QByteArray, QByteArray> OracleImageService::getImageHeaders(const QString &url) const
{
    QMap<QByteArray, QByteArray> headers{
        {"Accept", "*/*"},
        {"Accept-Language", "zh-TW,zh;q=0.9,en-US;q=0.8,en;q=0.7"},
        {"Connection", "keep-alive"},
        {"User-Agent", "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
                       "Chrome/140.0.0.0 Safari/537.36"},
    };
    if (isOracleImageUrl(url)) {
        const QByteArray site = config::AppSettings::webSiteUrl().toUtf8();
        headers.insert("Origin", site);
        headers.insert("Referer", site + "/");
        headers.insert("Sec-Fetch-Dest", "image");
        headers.insert("Sec-Fetch-Mode", "cors");
        headers.insert("Sec-Fetch-Site", "cross-site");
    }
    return headers;
}

} // namespace porlu::core
