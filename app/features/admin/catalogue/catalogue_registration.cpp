/*
 * Connects the catalogue pages to the admin area: three become tabs and one a route. Nothing is
 * built here; each entry stores a factory that creates its page when called, with the parent it is
 * given.
 */
#include "features/admin/catalogue/catalogue_registration.h"

#include "features/admin/catalogue/admin_classification_suggestions_page.h"
#include "features/admin/catalogue/admin_promo_codes_entry_page.h"
#include "features/admin/catalogue/admin_promo_codes_page.h"
#include "features/admin/catalogue/admin_taxonomy_proposal_page.h"
#include "features/admin/shell/admin_navigation_config.h"
#include "features/admin/shell/admin_routes.h"
#include "features/admin/shell/admin_tab_registry.h"

#include "core/router/page_registry.h"
#include "core/router/routes.h"

namespace porlu::features::admin {

// The factories outlive this call, so each captures its own copy of services; a reference to the
// parameter would dangle.
void registerCatalogueTabs(CatalogueServices services, core::PageRegistry &pages, AdminTabRegistry &tabs)
{
    tabs.registerTab(AdminNavType::classificationSuggestions,
                     [services](const AdminTabContext &, QWidget *parent) -> QWidget * {
                         return new AdminClassificationSuggestionsPage(services.taxonomy(), parent);
                     });
    tabs.registerTab(AdminNavType::taxonomyProposals,
                     [services](const AdminTabContext &, QWidget *parent) -> QWidget * {
                         return new AdminTaxonomyProposalPage(services.taxonomy(), parent);
                     });
    tabs.registerTab(AdminNavType::promoCodes, [services](const AdminTabContext &, QWidget *parent) -> QWidget * {
        return new AdminPromoCodesPage(services.promoCodes(), parent);
    });
    // The entry page is reached through a route and so goes into pages, not tabs. It uses the same
    // promo code service as the tab above.
    AdminRoutes::registerPage<core::AdminPromoCodesEntryRoute>(
        pages, [services](core::AppRouter &, QWidget *parent) -> QWidget * {
            return new AdminPromoCodesEntryPage(services.promoCodes(), parent);
        });
}

} // namespace porlu::features::admin
