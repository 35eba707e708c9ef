#pragma once

#include <functional>

namespace porlu::api {
class AdminProductTaxonomyApi;
}

namespace porlu::core {
class PageRegistry;
}

namespace porlu::features::admin {

class AdminTabRegistry;

// What the catalogue's console tabs are built on; each getter gives its service when a page is built.
struct CatalogueServices {
    std::function<const api::AdminProductTaxonomyApi &()> taxonomy;
};

// The catalogue's governance tabs of the console: the AI's classification suggestions and the taxonomy proposals with
// their recategorisation dry run.
void registerCatalogueTabs(CatalogueServices services, core::PageRegistry &pages, AdminTabRegistry &tabs);

} // namespace porlu::features::admin
