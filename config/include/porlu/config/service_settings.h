#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace porlu::config {

// Addresses the core services reach outside the marketplace server. Each comes from, in this order: a
// value set by code (the command line), its environment variable, the default fixed at build time.
// Setting std::nullopt or an empty text removes the override.
//
//   setting                 command-line option        environment variable
//   code host interface     --code-host-api-url URL    PORLU_CODE_HOST_API_URL
//   release repository      --release-repository O/N   PORLU_RELEASE_REPOSITORY
//   reverse geocoder        --geocoder-url URL         PORLU_GEOCODER_URL (empty everywhere: no geocoder)
//   map search service      --map-service-url URL      PORLU_MAP_SERVICE_URL
//   map tiles               --map-tile-url TEMPLATE    PORLU_MAP_TILE_URL
//   object-storage host     (none)                     PORLU_OBJECT_STORAGE_HOST
//   placeholder avatar      --placeholder-avatar-url URL   PORLU_PLACEHOLDER_AVATAR_URL (empty: the person icon)
//   chat's fixed buyer (2)  --chat-buyer-avatar-url URL    PORLU_CHAT_BUYER_AVATAR_URL (empty: the initial)
//   chat's fixed seller (3) --chat-seller-avatar-url URL   PORLU_CHAT_SELLER_AVATAR_URL (empty: the initial)
//   contact e-mail address  --contact-email ADDRESS    PORLU_CONTACT_EMAIL
//   the retailer's web site --retailer-web-url URL     PORLU_RETAILER_WEB_URL
//   stored files' endpoint  --file-serving-url URL     PORLU_FILE_SERVING_URL (empty: API base URL + "/files/")
//   a carrier's web host    --carrier-host CARRIER=HOST (repeatable)   PORLU_CARRIER_HOST_<CARRIER>
class ServiceSettings
{
public:
    // Without trailing "/".
    static QString codeHostApiUrl();
    static void setCodeHostApiUrl(std::optional<QString> url);

    // "owner/name".
    static QString releaseRepository();
    static void setReleaseRepository(std::optional<QString> ownerAndName);

    // Without trailing "/"; empty when no geocoder is configured.
    static QString geocoderUrl();
    static void setGeocoderUrl(std::optional<QString> url);

    // Without trailing "/".
    static QString mapServiceUrl();
    static void setMapServiceUrl(std::optional<QString> url);

    // The picture shown for an account without an avatar; empty by default, which shows the person icon
    // and asks no outside service.
    static QString placeholderAvatarUrl();
    static void setPlaceholderAvatarUrl(std::optional<QString> url);

    // The avatars the chat shows for the fixed "buyer" (user 2) and "seller" (user 3) when their sessions
    // do not name them; empty by default, which shows the name's initial.
    static QString chatBuyerAvatarUrl();
    static void setChatBuyerAvatarUrl(std::optional<QString> url);
    static QString chatSellerAvatarUrl();
    static void setChatSellerAvatarUrl(std::optional<QString> url);

    // The address the about page gives for questions; shown only, never opened.
    static QString contactEmail();
    static void setContactEmail(std::optional<QString> address);

    // Scheme and host of the outside retailer whose product data the built-in import converter reads;
    // relative links of that data are resolved against it. Without trailing "/".
    static QString retailerWebUrl();
    static void setRetailerWebUrl(std::optional<QString> url);

    // The prefix from which a stored image without its own address is shown; ends in "/files/".
    static QString fileServingUrl();
    static void setFileServingUrl(std::optional<QString> url);

    // The tile address template with "{z}", "{x}" and "{y}" placeholders.
    static QString mapTileUrl();
    static void setMapTileUrl(std::optional<QString> urlTemplate);

    // The part of an image address that marks the object store, which wants its own request headers.
    static QString objectStorageHost();
    static void setObjectStorageHost(std::optional<QString> host);

    // The carriers whose web host is a setting, by their shipping-company wire text ("BLACK_CAT", ...).
    static const QStringList &carrierKeys();
    // A host name, optionally with ":port"; empty for a carrier without a web host.
    static QString carrierHost(QStringView carrier);
    static void setCarrierHost(const QString &carrier, std::optional<QString> host);
    // The value of --carrier-host: "CARRIER=HOST". False (and nothing changed) for an unknown carrier or
    // a value without "=".
    static bool applyCarrierHostOption(const QString &assignment);

    // Drops every override (tests).
    static void resetOverrides();
};

} // namespace porlu::config
