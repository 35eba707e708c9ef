#pragma once

#include <functional>

namespace porlu::api {
class AdminMarketplaceUiApi;
}

namespace porlu::core {
class AdminStorefrontHomeRepository;
}

namespace porlu::features::admin {

class AdminTabRegistry;

// What the storefront tabs are built on; each getter gives its service when a page is built.
struct StorefrontTabServices {
    std::function<core::AdminStorefrontHomeRepository &()> storefrontHomes;
    std::function<const api::AdminMarketplaceUiApi &()> marketplaceUi;
};

// The console's storefront tabs: the review of the sellers' storefront homes and the activity banners of the
// buyers' product list.
void registerStorefrontTabs(StorefrontTabServices services, AdminTabRegistry &tabs);

} // namespace porlu::features::admin
