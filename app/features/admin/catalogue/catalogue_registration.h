#pragma once

#include <functional>

namespace porlu::api {
class AdminProductTaxonomyApi;
}

namespace porlu::core {
class AdminPromoCodeRepository;
class PageRegistry;
} // namespace porlu::core

namespace porlu::features::admin {

class AdminTabRegistry;

// What the catalogue's console tabs are built on; each getter gives its service when a page is built.
struct CatalogueServices {
    std::function<const api::AdminProductTaxonomyApi &()> taxonomy;
    std::function<core::AdminPromoCodeRepository &()> promoCodes;
};

// The catalogue's governance tabs of the console: the AI's classification suggestions, the taxonomy proposals with
// their recategorisation dry run, and the review of the members' promo codes, also the page of "/admin/promo-codes".
void registerCatalogueTabs(CatalogueServices services, core::PageRegistry &pages, AdminTabRegistry &tabs);

} // namespace porlu::features::admin
