/*
 * Settles which service addresses, hosts and contact details are in force, taking each from three
 * layers: an override set while running, an environment variable, and a default built in. Setters
 * write to one process-wide Overrides object, where blank text clears an entry. Getters go through
 * resolve on each call, so a changed override or environment shows at the next read. Some
 * addresses then lose their trailing slashes, and the file address falls back on the API's base
 * address. Carrier hosts follow the same order, but per key and only for a fixed set of carriers.
 */
#include "porlu/config/service_settings.h"

#include "porlu/config/app_settings.h"

#include <QHash>
#include <QtGlobal>

#ifndef PORLU_DEFAULT_CODE_HOST_API_URL
// A build can replace any of these defaults by defining the macro itself. The value has to be a
// string literal, because the carrier hosts are handed to QStringLiteral, which takes nothing
// else.
#define PORLU_DEFAULT_CODE_HOST_API_URL "https://api.github.com"
#endif
#ifndef PORLU_DEFAULT_RELEASE_REPOSITORY
#define PORLU_DEFAULT_RELEASE_REPOSITORY "porlumarket/porlu-market"
#endif
#ifndef PORLU_DEFAULT_GEOCODER_URL
#define PORLU_DEFAULT_GEOCODER_URL ""
#endif
#ifndef PORLU_DEFAULT_MAP_SERVICE_URL
#define PORLU_DEFAULT_MAP_SERVICE_URL "https://www.google.com"
#endif
#ifndef PORLU_DEFAULT_PLACEHOLDER_AVATAR_URL
#define PORLU_DEFAULT_PLACEHOLDER_AVATAR_URL ""
#endif
#ifndef PORLU_DEFAULT_CHAT_BUYER_AVATAR_URL
#define PORLU_DEFAULT_CHAT_BUYER_AVATAR_URL ""
#endif
#ifndef PORLU_DEFAULT_CHAT_SELLER_AVATAR_URL
#define PORLU_DEFAULT_CHAT_SELLER_AVATAR_URL ""
#endif
#ifndef PORLU_DEFAULT_CONTACT_EMAIL
#define PORLU_DEFAULT_CONTACT_EMAIL "support@porlumarket.com"
#endif
#ifndef PORLU_DEFAULT_RETAILER_WEB_URL
#define PORLU_DEFAULT_RETAILER_WEB_URL "https://www.costco.com.tw"
#endif
#ifndef PORLU_DEFAULT_FILE_SERVING_URL
#define PORLU_DEFAULT_FILE_SERVING_URL ""
#endif
#ifndef PORLU_DEFAULT_MAP_TILE_URL
// The braces are placeholders for zoom, column and row. mapTileUrl returns them unfilled, so
// whoever loads a tile has to put the numbers in.
#define PORLU_DEFAULT_MAP_TILE_URL "https://tile.openstreetmap.org/{z}/{x}/{y}.png"
#endif
#ifndef PORLU_DEFAULT_CARRIER_HOST_BLACK_CAT
#define PORLU_DEFAULT_CARRIER_HOST_BLACK_CAT "www.t-cat.com.tw"
#endif
#ifndef PORLU_DEFAULT_CARRIER_HOST_HCT
#define PORLU_DEFAULT_CARRIER_HOST_HCT "www.hct.com.tw"
#endif
#ifndef PORLU_DEFAULT_CARRIER_HOST_KERRY
#define PORLU_DEFAULT_CARRIER_HOST_KERRY "www.kerrytj.com"
#endif
#ifndef PORLU_DEFAULT_CARRIER_HOST_SF_EXPRESS
#define PORLU_DEFAULT_CARRIER_HOST_SF_EXPRESS "www.sf-express.com"
#endif
#ifndef PORLU_DEFAULT_CARRIER_HOST_CHUNGHWA_POST
#define PORLU_DEFAULT_CARRIER_HOST_CHUNGHWA_POST "postserv.post.gov.tw"
#endif
#ifndef PORLU_DEFAULT_CARRIER_HOST_SEVEN_ELEVEN
#define PORLU_DEFAULT_CARRIER_HOST_SEVEN_ELEVEN "eservice.7-11.com.tw"
#endif
#ifndef PORLU_DEFAULT_CARRIER_HOST_FAMILY_MART
#define PORLU_DEFAULT_CARRIER_HOST_FAMILY_MART "www.famiport.com.tw"
#endif
#ifndef PORLU_DEFAULT_CARRIER_HOST_HILIFE
#define PORLU_DEFAULT_CARRIER_HOST_HILIFE "www.hilife.com.tw"
#endif
#ifndef PORLU_DEFAULT_CARRIER_HOST_OK_MART
#define PORLU_DEFAULT_CARRIER_HOST_OK_MART "www.okmart.com.tw"
#endif

namespace porlu::config {

namespace {

// An empty optional or a missing hash key means no override, and resolve moves on to the
// environment. The setters keep blank text out, so a value held here has at least one character
// that is not a space.
struct Overrides {
    std::optional<QString> codeHostApiUrl;
    std::optional<QString> releaseRepository;
    std::optional<QString> geocoderUrl;
    std::optional<QString> mapServiceUrl;
    std::optional<QString> mapTileUrl;
    std::optional<QString> objectStorageHost;
    std::optional<QString> placeholderAvatarUrl;
    std::optional<QString> chatBuyerAvatarUrl;
    std::optional<QString> chatSellerAvatarUrl;
    std::optional<QString> contactEmail;
    std::optional<QString> retailerWebUrl;
    std::optional<QString> fileServingUrl;
    QHash<QString, QString> carrierHosts;
};

// Built on the first call, so it is ready even for a static object elsewhere that reads a setting
// during start-up. Setters change the shared object through the returned reference.
Overrides &overrides()
{
    static Overrides value;
    return value;
}

QString withoutTrailingSlash(QString url)
{
    // Takes off all slashes at the end, not just one: "host/api//" becomes "host/api". Text of
    // slashes alone ends up empty, which also ends the loop.
    while (url.endsWith(u'/'))
        url.chop(1);
    return url;
}

// Override, then environment, then the build's default; blank values count as unset.
QString resolve(const std::optional<QString> &override, const char *environmentVariable, const char *fallback)
{
    if (override && !override->trimmed().isEmpty())
        return override->trimmed();
    // An unset variable comes back as a null string, which is still empty after trimming, so unset
    // and blank need no separate tests.
    const QString fromEnvironment = qEnvironmentVariable(environmentVariable).trimmed();
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    // The default gets no blank test, so a blank one reaches the caller as an empty string.
    return QString::fromUtf8(fallback).trimmed();
}

// Trims only for the test. A value that passes keeps its outer spaces in the store, and resolve
// removes them on reading: " host " is stored as given and read as "host".
std::optional<QString> normalised(std::optional<QString> value)
{
    if (value && value->trimmed().isEmpty())
        return std::nullopt;
    return value;
}

// The keys here decide which carriers carrierHost answers for, and must stay the same set as
// carrierKeys. A carrier listed only there would pass applyCarrierHostOption and still read as
// empty; one listed only here would be refused as an option.
const QHash<QString, QString> &defaultCarrierHosts()
{
    static const QHash<QString, QString> hosts{
        {QStringLiteral("BLACK_CAT"), QStringLiteral(PORLU_DEFAULT_CARRIER_HOST_BLACK_CAT)},
        {QStringLiteral("HCT"), QStringLiteral(PORLU_DEFAULT_CARRIER_HOST_HCT)},
        {QStringLiteral("KERRY"), QStringLiteral(PORLU_DEFAULT_CARRIER_HOST_KERRY)},
        {QStringLiteral("SF_EXPRESS"), QStringLiteral(PORLU_DEFAULT_CARRIER_HOST_SF_EXPRESS)},
        {QStringLiteral("CHUNGHWA_POST"), QStringLiteral(PORLU_DEFAULT_CARRIER_HOST_CHUNGHWA_POST)},
        {QStringLiteral("SEVEN_ELEVEN"), QStringLiteral(PORLU_DEFAULT_CARRIER_HOST_SEVEN_ELEVEN)},
        {QStringLiteral("FAMILY_MART"), QStringLiteral(PORLU_DEFAULT_CARRIER_HOST_FAMILY_MART)},
        {QStringLiteral("HILIFE"), QStringLiteral(PORLU_DEFAULT_CARRIER_HOST_HILIFE)},
        {QStringLiteral("OK_MART"), QStringLiteral(PORLU_DEFAULT_CARRIER_HOST_OK_MART)},
    };
    return hosts;
}

} // namespace

QString ServiceSettings::codeHostApiUrl()
{
    // With the end slashes gone, a path that starts with a slash can be appended without doubling
    // it.
    return withoutTrailingSlash(
        resolve(overrides().codeHostApiUrl, "PORLU_CODE_HOST_API_URL", PORLU_DEFAULT_CODE_HOST_API_URL));
}

void ServiceSettings::setCodeHostApiUrl(std::optional<QString> url)
{
    // Passing nullopt or blank text removes the override, so the next read falls back on the
    // environment or the default. The other setters of single values work the same way.
    overrides().codeHostApiUrl = normalised(std::move(url));
}

QString ServiceSettings::releaseRepository()
{
    return resolve(overrides().releaseRepository, "PORLU_RELEASE_REPOSITORY", PORLU_DEFAULT_RELEASE_REPOSITORY);
}

void ServiceSettings::setReleaseRepository(std::optional<QString> ownerAndName)
{
    overrides().releaseRepository = normalised(std::move(ownerAndName));
}

QString ServiceSettings::geocoderUrl()
{
    return withoutTrailingSlash(resolve(overrides().geocoderUrl, "PORLU_GEOCODER_URL", PORLU_DEFAULT_GEOCODER_URL));
}

void ServiceSettings::setGeocoderUrl(std::optional<QString> url)
{
    overrides().geocoderUrl = normalised(std::move(url));
}

QString ServiceSettings::mapServiceUrl()
{
    return withoutTrailingSlash(
        resolve(overrides().mapServiceUrl, "PORLU_MAP_SERVICE_URL", PORLU_DEFAULT_MAP_SERVICE_URL));
}

void ServiceSettings::setMapServiceUrl(std::optional<QString> url)
{
    overrides().mapServiceUrl = normalised(std::move(url));
}

QString ServiceSettings::placeholderAvatarUrl()
{
    return resolve(overrides().placeholderAvatarUrl, "PORLU_PLACEHOLDER_AVATAR_URL",
                   PORLU_DEFAULT_PLACEHOLDER_AVATAR_URL);
}

void ServiceSettings::setPlaceholderAvatarUrl(std::optional<QString> url)
{
    overrides().placeholderAvatarUrl = normalised(std::move(url));
}

QString ServiceSettings::chatBuyerAvatarUrl()
{
    return resolve(overrides().chatBuyerAvatarUrl, "PORLU_CHAT_BUYER_AVATAR_URL", PORLU_DEFAULT_CHAT_BUYER_AVATAR_URL);
}

void ServiceSettings::setChatBuyerAvatarUrl(std::optional<QString> url)
{
    overrides().chatBuyerAvatarUrl = normalised(std::move(url));
}

QString ServiceSettings::chatSellerAvatarUrl()
{
    return resolve(overrides().chatSellerAvatarUrl, "PORLU_CHAT_SELLER_AVATAR_URL",
                   PORLU_DEFAULT_CHAT_SELLER_AVATAR_URL);
}

void ServiceSettings::setChatSellerAvatarUrl(std::optional<QString> url)
{
    overrides().chatSellerAvatarUrl = normalised(std::move(url));
}

QString ServiceSettings::mapTileUrl()
{
    // The end is left as written, since this is a template to fill in and not a base to append
    // paths to.
    return resolve(overrides().mapTileUrl, "PORLU_MAP_TILE_URL", PORLU_DEFAULT_MAP_TILE_URL);
}

void ServiceSettings::setMapTileUrl(std::optional<QString> urlTemplate)
{
    overrides().mapTileUrl = normalised(std::move(urlTemplate));
}

QString ServiceSettings::objectStorageHost()
{
    // The fallback is a literal here and not a macro, so a build definition does not change it.
    return resolve(overrides().objectStorageHost, "PORLU_OBJECT_STORAGE_HOST", "objectstorage.");
}

void ServiceSettings::setObjectStorageHost(std::optional<QString> host)
{
    overrides().objectStorageHost = normalised(std::move(host));
}

const QStringList &ServiceSettings::carrierKeys()
{
    // A list keeps this order for callers, which the hash of default hosts would not.
    static const QStringList keys{
        QStringLiteral("BLACK_CAT"),   QStringLiteral("HCT"),           QStringLiteral("KERRY"),
        QStringLiteral("SF_EXPRESS"),  QStringLiteral("CHUNGHWA_POST"), QStringLiteral("SEVEN_ELEVEN"),
        QStringLiteral("FAMILY_MART"), QStringLiteral("HILIFE"),        QStringLiteral("OK_MART")};
    return keys;
}

QString ServiceSettings::carrierHost(QStringView carrier)
{
    const QString key = carrier.toString();
    // An unknown carrier gives an empty string before any override or variable is looked at. The
    // match is exact, so "HCT" is found and "hct" is not.
    if (!defaultCarrierHosts().contains(key))
        return {};
    const auto it = overrides().carrierHosts.constFind(key);
    const std::optional<QString> override =
        it == overrides().carrierHosts.constEnd() ? std::nullopt : std::optional<QString>(*it);
    // The variable's name is built from the key: "HCT" reads PORLU_CARRIER_HOST_HCT. The named
    // byte array keeps the characters alive while resolve uses the pointer.
    const QByteArray variable = "PORLU_CARRIER_HOST_" + key.toLatin1();
    // The temporary UTF-8 bytes of the default last until this full expression ends, and resolve
    // has made its own QString by then.
    return resolve(override, variable.constData(), defaultCarrierHosts().value(key).toUtf8().constData());
}

void ServiceSettings::setCarrierHost(const QString &carrier, std::optional<QString> host)
{
    // After this step a present host is known not to be blank, so the branch below only chooses
    // between replacing the entry and removing it. The carrier is stored as given; carrierHost
    // reads it only under a key of the default table.
    host = normalised(std::move(host));
    if (host)
        overrides().carrierHosts.insert(carrier, *host);
    else
        overrides().carrierHosts.remove(carrier);
}

bool ServiceSettings::applyCarrierHostOption(const QString &assignment)
{
    const qsizetype equals = assignment.indexOf(u'=');
    // Refuses both a missing sign (-1) and an empty carrier name (0).
    if (equals <= 0)
        return false;
    // The name may be typed loosely: " hct =my.host" sets the host of HCT.
    const QString carrier = assignment.left(equals).trimmed().toUpper();
    if (!carrierKeys().contains(carrier))
        return false;
    // Only the first equals sign splits, so later ones stay in the host. "HCT=" passes blank text,
    // which removes the override and still counts as success.
    setCarrierHost(carrier, assignment.mid(equals + 1));
    return true;
}

QString ServiceSettings::contactEmail()
{
    return resolve(overrides().contactEmail, "PORLU_CONTACT_EMAIL", PORLU_DEFAULT_CONTACT_EMAIL);
}

void ServiceSettings::setContactEmail(std::optional<QString> address)
{
    overrides().contactEmail = normalised(std::move(address));
}

QString ServiceSettings::retailerWebUrl()
{
    return withoutTrailingSlash(
        resolve(overrides().retailerWebUrl, "PORLU_RETAILER_WEB_URL", PORLU_DEFAULT_RETAILER_WEB_URL));
}

void ServiceSettings::setRetailerWebUrl(std::optional<QString> url)
{
    overrides().retailerWebUrl = normalised(std::move(url));
}

QString ServiceSettings::fileServingUrl()
{
    QString url = resolve(overrides().fileServingUrl, "PORLU_FILE_SERVING_URL", PORLU_DEFAULT_FILE_SERVING_URL);
    // Reached when override, environment and default are all blank. The base address loses its end
    // slashes first, so "host/api/" gives "host/api/files" and not a doubled slash.
    if (url.isEmpty())
        url = withoutTrailingSlash(AppSettings::apiBaseUrl()) + QStringLiteral("/files");
    // Cutting and then adding gives exactly one slash at the end, however the value was written,
    // so file names can be appended directly. The other address getters return no such slash.
    return withoutTrailingSlash(url) + u'/';
}

void ServiceSettings::setFileServingUrl(std::optional<QString> url)
{
    overrides().fileServingUrl = normalised(std::move(url));
}

void ServiceSettings::resetOverrides()
{
    // Replacing the whole object clears the carrier hosts too, and covers fields added to
    // Overrides later.
    overrides() = Overrides{};
}

} // namespace porlu::config
