# Shipped defaults of the addresses the core services reach outside the marketplace server. Each is
# overridden at run time by its environment variable and command-line option (porlu/config/service_settings.h).
set(PORLU_CODE_HOST_API_URL "https://api.github.com" CACHE STRING
    "Shipped default of the code host's REST interface read by the version check")
set(PORLU_RELEASE_REPOSITORY "porlumarket/porlu-market" CACHE STRING
    "Shipped default of the repository (owner/name) whose tags the version check reads")
set(PORLU_GEOCODER_URL "" CACHE STRING
    "Shipped default of the reverse geocoder's address (Nominatim interface); empty: no geocoder")
set(PORLU_MAP_SERVICE_URL "https://www.google.com" CACHE STRING
    "Shipped default of the map service whose search page opens an address")
set(PORLU_PLACEHOLDER_AVATAR_URL "" CACHE STRING
    "Shipped default of the picture of an account without an avatar; empty: the person icon")
set(PORLU_CHAT_BUYER_AVATAR_URL "" CACHE STRING
    "Shipped default of the avatar the chat shows for the fixed buyer account (user 2); empty: the initial")
set(PORLU_CHAT_SELLER_AVATAR_URL "" CACHE STRING
    "Shipped default of the avatar the chat shows for the fixed seller account (user 3); empty: the initial")
set(PORLU_CONTACT_EMAIL "support@porlumarket.com" CACHE STRING
    "Shipped default of the contact e-mail address shown on the about page")
set(PORLU_RETAILER_WEB_URL "https://www.costco.com.tw" CACHE STRING
    "Shipped default of the retailer's web site, against which the built-in import converter resolves relative links")
set(PORLU_FILE_SERVING_URL "" CACHE STRING
    "Shipped default of the prefix, ending in /files/, of stored images without their own address; empty: the API base URL followed by /files/")
set(PORLU_MAP_TILE_URL "https://tile.openstreetmap.org/{z}/{x}/{y}.png" CACHE STRING
    "Shipped default of the map tile address template ({z}, {x} and {y} are replaced)")
set(PORLU_CARRIER_HOST_BLACK_CAT "www.t-cat.com.tw" CACHE STRING "Web host of T-Cat's tracking page")
set(PORLU_CARRIER_HOST_HCT "www.hct.com.tw" CACHE STRING "Web host of HCT Logistics")
set(PORLU_CARRIER_HOST_KERRY "www.kerrytj.com" CACHE STRING "Web host of Kerry TJ Logistics")
set(PORLU_CARRIER_HOST_SF_EXPRESS "www.sf-express.com" CACHE STRING "Web host of SF Express")
set(PORLU_CARRIER_HOST_CHUNGHWA_POST "postserv.post.gov.tw" CACHE STRING "Web host of Chunghwa Post's mail search")
set(PORLU_CARRIER_HOST_SEVEN_ELEVEN "eservice.7-11.com.tw" CACHE STRING "Web host of 7-Eleven's parcel service")
set(PORLU_CARRIER_HOST_FAMILY_MART "www.famiport.com.tw" CACHE STRING "Web host of FamilyMart's parcel service")
set(PORLU_CARRIER_HOST_HILIFE "www.hilife.com.tw" CACHE STRING "Web host of Hi-Life's parcel service")
set(PORLU_CARRIER_HOST_OK_MART "www.okmart.com.tw" CACHE STRING "Web host of OK Mart's parcel service")

function(porlu_service_settings target)
  target_compile_definitions(${target} PRIVATE
    PORLU_DEFAULT_CODE_HOST_API_URL="${PORLU_CODE_HOST_API_URL}"
    PORLU_DEFAULT_RELEASE_REPOSITORY="${PORLU_RELEASE_REPOSITORY}"
    PORLU_DEFAULT_GEOCODER_URL="${PORLU_GEOCODER_URL}"
    PORLU_DEFAULT_MAP_SERVICE_URL="${PORLU_MAP_SERVICE_URL}"
    PORLU_DEFAULT_PLACEHOLDER_AVATAR_URL="${PORLU_PLACEHOLDER_AVATAR_URL}"
    PORLU_DEFAULT_CHAT_BUYER_AVATAR_URL="${PORLU_CHAT_BUYER_AVATAR_URL}"
    PORLU_DEFAULT_CHAT_SELLER_AVATAR_URL="${PORLU_CHAT_SELLER_AVATAR_URL}"
    PORLU_DEFAULT_MAP_TILE_URL="${PORLU_MAP_TILE_URL}"
    PORLU_DEFAULT_FILE_SERVING_URL="${PORLU_FILE_SERVING_URL}"
    PORLU_DEFAULT_CONTACT_EMAIL="${PORLU_CONTACT_EMAIL}"
    PORLU_DEFAULT_RETAILER_WEB_URL="${PORLU_RETAILER_WEB_URL}"
    PORLU_DEFAULT_CARRIER_HOST_BLACK_CAT="${PORLU_CARRIER_HOST_BLACK_CAT}"
    PORLU_DEFAULT_CARRIER_HOST_HCT="${PORLU_CARRIER_HOST_HCT}"
    PORLU_DEFAULT_CARRIER_HOST_KERRY="${PORLU_CARRIER_HOST_KERRY}"
    PORLU_DEFAULT_CARRIER_HOST_SF_EXPRESS="${PORLU_CARRIER_HOST_SF_EXPRESS}"
    PORLU_DEFAULT_CARRIER_HOST_CHUNGHWA_POST="${PORLU_CARRIER_HOST_CHUNGHWA_POST}"
    PORLU_DEFAULT_CARRIER_HOST_SEVEN_ELEVEN="${PORLU_CARRIER_HOST_SEVEN_ELEVEN}"
    PORLU_DEFAULT_CARRIER_HOST_FAMILY_MART="${PORLU_CARRIER_HOST_FAMILY_MART}"
    PORLU_DEFAULT_CARRIER_HOST_HILIFE="${PORLU_CARRIER_HOST_HILIFE}"
    PORLU_DEFAULT_CARRIER_HOST_OK_MART="${PORLU_CARRIER_HOST_OK_MART}")
endfunction()
